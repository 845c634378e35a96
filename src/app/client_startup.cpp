#include "app/client_startup.h"

#include "common/app_path.h"
#include "common/common_print.h"
#include "common/file_ext.h"

#include <quorvel/build_settings.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSurfaceFormat>
#include <QThread>
#include <QUrl>

#include <optional>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// QtGui's setter of the process-wide share context. It has no public header;
// QGuiApplication and QtWebEngine install theirs through it.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace quorvel::app {

namespace {

void deleteWebViewShareContext()
{
    QOpenGLContext *context = QOpenGLContext::globalShareContext();
    qt_gl_set_global_share_context(nullptr);
    delete context;
}

} // namespace

void prepareApplication()
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
}

void shareGraphicsWithWebViews()
{
    if (QOpenGLContext::globalShareContext())
        return;
    // Made as QGuiApplication makes it for Qt::AA_ShareOpenGLContexts, but only
    // when the chat is first opened: with that attribute the application made it
    // on every start, before anything else (loading the driver there), and kept
    // it for the whole run.
    auto *context = new QOpenGLContext;
    context->setFormat(QSurfaceFormat::defaultFormat());
    if (!context->create())
        common::commonPrint().log(QStringLiteral("no OpenGL context for the web view to share"),
                                  models::LogLevel::warning);
    qt_gl_set_global_share_context(context);
    // Post routines run last added first: the web engine's own clean-up, added
    // when its first view is made, runs before this one, while the platform
    // that made the context is still there.
    qAddPostRoutine(&deleteWebViewShareContext);
    // Qt::AA_ShareOpenGLContexts itself stays unset: Qt warns when it is set after
    // the application object exists. Qt Quick and the web engine look at the
    // context itself.
}

GraphicsDriverPreload::GraphicsDriverPreload()
{
    // Only where the first window will draw with OpenGL through GLX, where Qt
    // itself makes contexts off the GUI thread (on its render threads).
    if (QGuiApplication::platformName() != QLatin1String("xcb")
        || QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL
        || !qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        return;
    // The question the first window asks first: answering it sets up the
    // platform's OpenGL and makes (and drops) a context, which loads the driver.
    m_thread.reset(QThread::create([] {
        (void)QOpenGLContext::supportsThreadedOpenGL();
#if defined(__GLIBC__)
        // What the dropped context freed stays in the heap this thread used
        // (about 1.5 MB), which the main thread does not allocate from: given
        // back before the thread ends.
        ::malloc_trim(0);
#endif
    }));
    m_thread->setObjectName(QStringLiteral("graphics driver preload"));
    m_thread->start();
}

GraphicsDriverPreload::~GraphicsDriverPreload()
{
    finish();
}

void GraphicsDriverPreload::finish()
{
    if (m_thread) {
        m_thread->wait();
        m_thread.reset();
    }
}

void configureApplication(QCoreApplication &app)
{
    app.setApplicationName(QString::fromUtf8(build::kAppName));
    app.setOrganizationName(QString::fromUtf8(build::kOrgName));
    app.setApplicationVersion(QString::fromUtf8(build::kVersion));
    // The scene graph packs small pictures into one shared texture, 1024 x 1024 (4 MB)
    // by default and mostly empty for the client's few small icons: 512 x 512 holds
    // them, and a larger picture gets a texture of its own as before. It is read when
    // the first window is made; a size the user set wins.
    if (qEnvironmentVariableIsEmpty("QSG_ATLAS_WIDTH") && qEnvironmentVariableIsEmpty("QSG_ATLAS_HEIGHT")) {
        qputenv("QSG_ATLAS_WIDTH", "512");
        qputenv("QSG_ATLAS_HEIGHT", "512");
    }
}

int removeInterruptedSaves(const common::AppPath &paths, std::chrono::seconds minimumAge)
{
    using Folder = QString (common::AppPath::*)() const;
    static constexpr Folder folders[] = {&common::AppPath::homeDirPath, &common::AppPath::profilesPath,
                                         &common::AppPath::scriptsDirPath, &common::AppPath::getIconsCacheDir};
    int removed = 0;
    for (const Folder folder : folders) {
        try {
            removed += common::FileExt::removeStaleTempFiles((paths.*folder)(), minimumAge);
        } catch (const std::exception &) {
            // The platform names no such folder: nothing of ours can be there.
        }
    }
    if (removed > 0) {
        common::commonPrint().log(QStringLiteral("removed %1 temporary files of interrupted saves").arg(removed),
                                  models::LogLevel::warning);
    }
    return removed;
}

QString loadRootModule(QQmlApplicationEngine &engine, const std::function<void()> &beforeWindow)
{
    // The style is fixed for the process before the first control is created.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // QML modules are compiled into the binary under the resource root.
    engine.addImportPath(QStringLiteral("qrc:/"));

    // The warnings of the load become the error text. The handler is removed
    // again before returning: it refers to this frame's list, and the engine
    // keeps reporting warnings for as long as the window lives.
    QStringList warnings;
    const QMetaObject::Connection collector = QObject::connect(
        &engine, &QQmlApplicationEngine::warnings, &engine, [&warnings](const QList<QQmlError> &errors) {
            for (const auto &e : errors)
                warnings << e.toString();
        });
    const auto stopCollecting = qScopeGuard([&collector] { QObject::disconnect(collector); });
    const QUrl root(QStringLiteral("qrc:/Quorvel/App/Main.qml"));
    // The root's types are loaded first, without making anything: the engine
    // keeps them for the load below, which then only makes the window.
    std::optional<QQmlComponent> loaded;
    if (beforeWindow) {
        loaded.emplace(&engine, root);
        beforeWindow();
    }
    engine.load(root);
    const auto roots = engine.rootObjects();
    if (roots.isEmpty() || qobject_cast<QQuickWindow *>(roots.constFirst()) == nullptr) {
        warnings.prepend(QStringLiteral("The main window could not be created."));
        return warnings.join(QLatin1Char('\n'));
    }
    return {};
}

} // namespace quorvel::app
