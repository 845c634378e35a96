#include "app/client_startup.h"
#include "common/app_path.h"
#include "platform/single_instance.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(Quorvel_AppPlugin)

int main(int argc, char *argv[])
{
    // A QApplication (not a QGuiApplication): the tray and the charts need widgets.
    QApplication app(argc, argv);
    quorvel::app::configureApplication(app);
    // First of all: a second start hands its arguments (a deep link included) to
    // the running instance and ends before it reads or writes any stored data.
    const auto instancePaths = quorvel::platform::SingleInstancePaths::standard();
    const auto instance = quorvel::platform::SingleInstance::claim(instancePaths, QCoreApplication::arguments().mid(1));
    if (!instance)
        return 0;
    // Before anything reads or writes the stored data.
    quorvel::app::removeInterruptedSaves(quorvel::common::AppPath::instance());

    QQmlApplicationEngine engine;
    if (const QString error = quorvel::app::loadRootModule(engine); !error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // Another start asked for this instance, through the local socket or, when it
    // could not connect, through the relaunch signal file: bring the window forward.
    const auto showWindow = [&engine] {
        for (QObject *root : engine.rootObjects()) {
            if (auto *window = qobject_cast<QWindow *>(root)) {
                window->show();
                window->raise();
                window->requestActivate();
            }
        }
    };
    QObject::connect(instance.get(), &quorvel::platform::SingleInstance::activated, &engine, showWindow);
    quorvel::platform::RelaunchSignalWatcher relaunch(instancePaths.relaunchSignal,
                                                      quorvel::common::QtTimerSource::instance());
    QObject::connect(&relaunch, &quorvel::platform::RelaunchSignalWatcher::relaunchRequested, &engine, showWindow);
    relaunch.start();
    return QApplication::exec();
}
