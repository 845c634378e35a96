#include "app/client_startup.h"
#include "common/app_path.h"
#include "common/file_ext.h"
#include "providers/qml/facade.h"
#include "providers/state/container.h"
#include "qml_plugins.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

/// The root reads its theme and view mode from the installed container.
struct InstalledContainer {
    quorvel::state::Container container;
    InstalledContainer() { quorvel::providers::qml::installContainer(&container); }
    ~InstalledContainer() { quorvel::providers::qml::installContainer(nullptr); }
};

TEST(ClientStartup, NamesTheApplicationAndLoadsTheMaterialWindow)
{
    quorvel::app::configureApplication(*qApp);
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Quorvel"));

    InstalledContainer installed;
    QQmlApplicationEngine engine;
    const QString error = quorvel::app::loadRootModule(engine);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(QQuickStyle::name(), QStringLiteral("Material"));

    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->title(), QStringLiteral("Quorvel"));
    EXPECT_TRUE(window->isVisible());
    // The navigator with the home screen, and the toast layer over it.
    auto *navigator = window->findChild<QQuickItem *>(QStringLiteral("rootNavigator"));
    ASSERT_NE(navigator, nullptr);
    EXPECT_EQ(navigator->property("depth").toInt(), 1);
    auto *toasts = window->findChild<QQuickItem *>(QStringLiteral("toastHost"));
    ASSERT_NE(toasts, nullptr);
    EXPECT_GT(toasts->z(), navigator->z());

    // Closing the only window ends the event loop with exit code 0. The guard
    // timer turns a loop that would never end into a failure.
    QTimer::singleShot(0, window, [window] { window->close(); });
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(2); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(window->isVisible());
}

TEST(ClientStartup, RemovesInterruptedSavesOnlyInItsOwnFolders)
{
    struct Entry
    {
        const char *path; // below the test folder
        bool removed;
    };
    const std::vector<Entry> entries{
        {"home/.shared_preferences.json.AbC123.quorvel-tmp", true},
        {"home/.config.yaml.q1W2e3.quorvel-tmp", true},
        {"home/profiles/.1712345678901.yaml.ZZZZZZ.quorvel-tmp", true},
        {"home/scripts/.17.js.a1b2c3.quorvel-tmp", true},
        {"cache/icons/.0f3c.png.Q9w8E7.quorvel-tmp", true},
        // Not our pattern, or not our folder.
        {"home/.shared_preferences.json.backup", false},
        {"home/shared_preferences.json", false},
        {"home/profiles/providers/.p.yaml.AbC123.quorvel-tmp", false},
        {"downloads/.report.pdf.AbC123.quorvel-tmp", false},
        {"tmp/.x.AbC123.quorvel-tmp", false},
    };
    QTemporaryDir dir;
    const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(-3600);
    for (const auto &e : entries) {
        const QString path = dir.filePath(e.path);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("partial");
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    const quorvel::common::AppPath paths({dir.filePath("home"), dir.filePath("downloads"), dir.filePath("tmp"),
                                          dir.filePath("cache"), dir.filePath("bin")});
    EXPECT_EQ(quorvel::app::removeInterruptedSaves(paths), 5);
    for (const auto &e : entries)
        EXPECT_EQ(QFileInfo::exists(dir.filePath(e.path)), !e.removed) << e.path;

    // A platform that names none of the folders: nothing to do, no failure.
    const quorvel::common::AppPath nowhere(quorvel::common::AppPath::Roots{});
    EXPECT_EQ(quorvel::app::removeInterruptedSaves(nowhere), 0);
}

// Exposes how many handlers listen to the engine's warnings.
class CountingEngine : public QQmlApplicationEngine
{
public:
    [[nodiscard]] int warningHandlers() const { return receivers(SIGNAL(warnings(QList<QQmlError>))); }
};

TEST(ClientStartup, WarningsAfterTheLoadReachNoHandlerOfTheLoadingFrame)
{
    InstalledContainer installed;
    CountingEngine engine;
    const int before = engine.warningHandlers();
    ASSERT_TRUE(quorvel::app::loadRootModule(engine).isEmpty());
    // The load's own collector refers to a list on the loader's stack: it must
    // be gone once the loader has returned.
    EXPECT_EQ(engine.warningHandlers(), before);

    // A binding error after start-up is reported through the same signal; it
    // must reach only handlers that are still alive (AddressSanitizer checks
    // the rest when stack-use-after-return detection is on).
    QStringList seen;
    QObject::connect(&engine, &QQmlEngine::warnings, &engine, [&seen](const QList<QQmlError> &errors) {
        for (const auto &e : errors)
            seen << e.toString();
    });
    QQmlComponent component(&engine);
    component.setData("import QtQml\nQtObject { property int broken: notDefinedAnywhere }\n", QUrl());
    std::unique_ptr<QObject> object(component.create());
    ASSERT_NE(object, nullptr) << component.errorString().toStdString();
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_TRUE(seen.constFirst().contains(QStringLiteral("notDefinedAnywhere"))) << seen.join('\n').toStdString();
}

// What must come before the first window (the graphics driver's preload ends
// there) runs once, after the root's types are loaded and before any window of
// the root exists; the load then makes the window as without it.
TEST(ClientStartup, RunsTheStepBeforeTheWindowOnceTheTypesAreLoaded)
{
    InstalledContainer installed;
    QQmlApplicationEngine engine;
    const qsizetype windowsBefore = QGuiApplication::allWindows().size();
    int runs = 0;
    bool windowMadeBefore = true;
    const QString error = quorvel::app::loadRootModule(engine, [&] {
        ++runs;
        windowMadeBefore = !engine.rootObjects().isEmpty() || QGuiApplication::allWindows().size() != windowsBefore;
    });
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(windowMadeBefore);
    ASSERT_EQ(engine.rootObjects().size(), 1);
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window->findChild<QQuickItem *>(QStringLiteral("rootNavigator")), nullptr);
}

// The window's picture and the tray's file are deployed next to the client.
TEST(ClientStartup, ShipsTheApplicationPicture)
{
    const QImage icon(QStringLiteral(QUORVEL_DEPLOYED_IMAGES "/icon.png"));
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(512, 512));
    struct Spot {
        const char *what;
        QPoint at;
        QColor colour;
    };
    const Spot spots[] = {
        {"outside the rounded corner", {2, 2}, QColor(0, 0, 0, 0)},
        {"accent, left of the letter", {40, 256}, QColor(0x2F, 0x8A, 0xF7)},
        {"letter's left stroke", {190, 256}, QColor(Qt::white)},
        {"inside the letter's bowl", {256, 256}, QColor(0x2F, 0x8A, 0xF7)},
    };
    for (const Spot &spot : spots)
        EXPECT_EQ(icon.pixelColor(spot.at).rgba(), spot.colour.rgba()) << spot.what;

    QFile source(QStringLiteral(QUORVEL_SOURCE_IMAGES "/tray_icon.ico"));
    QFile deployed(QStringLiteral(QUORVEL_DEPLOYED_IMAGES "/tray_icon.ico"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    ASSERT_TRUE(deployed.open(QIODevice::ReadOnly)) << deployed.fileName().toStdString();
    EXPECT_EQ(deployed.readAll(), source.readAll());
}

} // namespace

#if defined(__SANITIZE_ADDRESS__)
// Writes into a returned function's frame are caught only with this switch on.
extern "C" const char *__asan_default_options()
{
    return "detect_stack_use_after_return=1";
}
#endif
