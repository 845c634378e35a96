#include "qml_test_setup.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>

namespace quorvel::testing {

QmlTestSetup::QmlTestSetup() = default;
QmlTestSetup::~QmlTestSetup() = default;

void QmlTestSetup::exposeToQml(const QString &name, QObject *object)
{
    m_objects.append({name, object});
}

void QmlTestSetup::exposeToQml(const QString &name, const QVariant &value)
{
    m_values.append({name, value});
}

void QmlTestSetup::applicationAvailable()
{
    QQuickStyle::setStyle(QStringLiteral("Material"));
    prepare();
}

void QmlTestSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    // The static QML modules register their files under qrc:/.
    engine->addImportPath(QStringLiteral("qrc:/"));
    for (const auto &[name, object] : std::as_const(m_objects))
        engine->rootContext()->setContextProperty(name, object.data());
    for (const auto &[name, value] : std::as_const(m_values))
        engine->rootContext()->setContextProperty(name, value);
}

void QmlTestSetup::cleanupTestCase()
{
    // A Canvas hands its drawing texture (an image and its painter) to deleteLater
    // when it goes. The runner destroys the last test file's window and never turns
    // the event loop again, so those deletions would be dropped at exit and the leak
    // check would report the textures: run them here, while the state still exists,
    // as the application's loop would.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    tearDown();
}

} // namespace quorvel::testing
