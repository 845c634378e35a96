#include "common/request.h"
#include "qml_plugins.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

class Setup : public QObject
{
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/"));
        engine->rootContext()->setContextProperty(QStringLiteral("fixturesDir"), QStringLiteral(QUORVEL_FIXTURES));
        // The application state gives the shared client its User-Agent; so does this test.
        quorvel::common::Request::instance().setUserAgent([] { return QStringLiteral("Quorvel/test"); });
    }
};

QUICK_TEST_MAIN_WITH_SETUP(widgets_editor_page_qml_test, Setup)

#include "editor_page_qml_test_main.moc"
