#include "app/client_startup.h"
#include "common/app_path.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(Quorvel_AppPlugin)

int main(int argc, char *argv[])
{
    // A QApplication (not a QGuiApplication): the tray and the charts need widgets.
    QApplication app(argc, argv);
    quorvel::app::configureApplication(app);
    // Before anything reads or writes the stored data.
    quorvel::app::removeInterruptedSaves(quorvel::common::AppPath::instance());

    QQmlApplicationEngine engine;
    if (const QString error = quorvel::app::loadRootModule(engine); !error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return QApplication::exec();
}
