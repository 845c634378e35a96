#include "app/app_runtime.h"
#include "app/client_startup.h"
#include "common/app_path.h"
#include "common/common_print.h"
#include "common/wait_for_task.h"
#include "app/desktop/elevated_entry.h"
#include "platform/single_instance.h"
#include "qml_plugins.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QSysInfo>

#include <memory>

namespace {

/// The major version of the system the client runs on (the kernel's on Linux).
qint64 osMajorVersion()
{
    bool ok = false;
    const qint64 major = QSysInfo::kernelVersion().section(QLatin1Char('.'), 0, 0).toLongLong(&ok);
    return ok ? major : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // The windows draw with OpenGL, as the support chat's web view needs; this is
    // fixed before the application object exists.
    quorvel::app::prepareApplication();
    // A QApplication (not a QGuiApplication): the tray and the charts need widgets.
    QApplication app(argc, argv);
    quorvel::app::configureApplication(app);
    // The window's icon, and the tray's when its own file is missing; set before any
    // window, the start-up failure window included. Read from the deployed file: a
    // picture in the resources is also drawn by Qt Quick items, whose cached textures
    // the offscreen test runs never free.
    QApplication::setWindowIcon(
        QIcon(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("assets/images/icon.png"))));
    // The elevated step of the helper service's installation (Windows) runs
    // on its own and ends the process.
    if (const auto code = quorvel::desktop::runElevatedStep(QCoreApplication::arguments()))
        return *code;
    // First of all: a second start hands its arguments (a deep link included) to
    // the running instance and ends before it reads or writes any stored data.
    const auto instancePaths = quorvel::platform::SingleInstancePaths::standard();
    const auto instance = quorvel::platform::SingleInstance::claim(instancePaths, QCoreApplication::arguments().mid(1));
    if (!instance)
        return 0;
    // The graphics driver loads while the stored data is read (a second start
    // ended above without it).
    quorvel::app::GraphicsDriverPreload driver;
    // Before anything reads or writes the stored data.
    quorvel::app::removeInterruptedSaves(quorvel::common::AppPath::instance());

    auto engine = std::make_unique<QQmlApplicationEngine>();
    auto runtime = std::make_unique<quorvel::app::AppRuntime>();
    try {
        quorvel::common::waitForTask(runtime->init(osMajorVersion()));
        runtime->show(*engine, [&driver] { driver.finish(); });
    } catch (const std::exception &e) {
        driver.finish();
        // Nothing else of the client runs: the bare failure window only.
        const QString error = QString::fromUtf8(e.what());
        quorvel::common::commonPrint().log(QStringLiteral("init failed: %1").arg(error),
                                           quorvel::models::LogLevel::error);
        engine = std::make_unique<QQmlApplicationEngine>();
        quorvel::app::showInitError(*engine, error, QStringLiteral("(no stack trace: start-up stopped here)"));
        return QApplication::exec();
    }
    // Later starts: their links are delivered and the window comes forward.
    runtime->setSingleInstance(instance.get());
    const int code = QApplication::exec();
    // The windows first, then what they watched.
    engine.reset();
    runtime.reset();
    return code;
}
