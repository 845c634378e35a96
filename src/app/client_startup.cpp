#include "app/client_startup.h"

#include <quorvel/build_settings.h>

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QUrl>

namespace quorvel::app {

void configureApplication(QCoreApplication &app)
{
    app.setApplicationName(QString::fromUtf8(build::kAppName));
    app.setOrganizationName(QString::fromUtf8(build::kOrgName));
    app.setApplicationVersion(QString::fromUtf8(build::kVersion));
}

QString loadRootModule(QQmlApplicationEngine &engine)
{
    // The style is fixed for the process before the first control is created.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // QML modules are compiled into the binary under the resource root.
    engine.addImportPath(QStringLiteral("qrc:/"));

    QStringList warnings;
    QObject::connect(&engine, &QQmlApplicationEngine::warnings, &engine,
                     [&warnings](const QList<QQmlError> &errors) {
                         for (const auto &e : errors)
                             warnings << e.toString();
                     });
    engine.load(QUrl(QStringLiteral("qrc:/Quorvel/App/Main.qml")));
    const auto roots = engine.rootObjects();
    if (roots.isEmpty() || qobject_cast<QQuickWindow *>(roots.constFirst()) == nullptr) {
        warnings.prepend(QStringLiteral("The main window could not be created."));
        return warnings.join(QLatin1Char('\n'));
    }
    return {};
}

} // namespace quorvel::app
