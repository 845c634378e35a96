// A stand-in for the client's start: claims the single instance in the folder
// given as the first argument (or, after "--home", with the places the client
// derives from a data folder and a runtime folder); the first process reports
// what later starts forward, a later one just ends.
#include "platform/single_instance.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

using namespace quorvel::platform;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    auto arguments = app.arguments();
    arguments.removeFirst();
    SingleInstancePaths paths;
    if (arguments.value(0) == QStringLiteral("--home")) {
        arguments.removeFirst();
        const QString home = arguments.takeFirst();
        paths = SingleInstancePaths::forHome(home, arguments.takeFirst());
    } else {
        const QString folder = arguments.takeFirst();
        paths = {folder + "/Quorvel.lock", folder + "/Tolvane.lock", folder + "/relaunch.signal",
                 folder + "/instance.sock"};
    }
    auto instance = SingleInstance::claim(paths, arguments);
    if (!instance) {
        std::printf("secondary\n");
        return 0;
    }
    std::printf("primary %s\n", instance->isListening() ? "listening" : "deaf");
    std::fflush(stdout);
    QObject::connect(instance.get(), &SingleInstance::activated, &app, [&app](const QStringList &forwarded) {
        std::printf("activated %s\n", forwarded.join('|').toUtf8().constData());
        std::fflush(stdout);
        app.quit();
    });
    QTimer::singleShot(20000, &app, [&app] { app.exit(3); });
    return app.exec();
}
