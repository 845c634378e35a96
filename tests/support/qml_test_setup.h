#pragma once
// The set-up object of a Qt Quick Test main (QUICK_TEST_MAIN_WITH_SETUP): the
// Material style, the QML modules under qrc:/, and what the tests reach as context
// properties. A main that needs more makes a subclass and fills in prepare().
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QVariant>

class QQmlEngine;

namespace quorvel::testing {

class QmlTestSetup : public QObject
{
    Q_OBJECT
public:
    QmlTestSetup();
    ~QmlTestSetup() override;

    /// Every engine sees `object` (which must outlive the run) as `name`.
    void exposeToQml(const QString &name, QObject *object);
    /// Every engine sees `value` as `name`.
    void exposeToQml(const QString &name, const QVariant &value);

protected:
    /// Once the application exists, before the first engine.
    virtual void prepare() {}
    /// After the last test, while the application still exists.
    virtual void tearDown() {}

public Q_SLOTS:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine *engine);
    void cleanupTestCase();

private:
    QList<QPair<QString, QPointer<QObject>>> m_objects;
    QList<QPair<QString, QVariant>> m_values;
};

} // namespace quorvel::testing
