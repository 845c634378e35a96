// The `State` singleton: the actions as constant properties (filled by the
// application through registerAction before QML loads) and the names of the
// providers QML may watch.
#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quorvel::providers::qml {

class StateObject : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(State)
    QML_SINGLETON
    Q_PROPERTY(QObject *setupAction READ setupAction CONSTANT)
    Q_PROPERTY(QObject *coreAction READ coreAction CONSTANT)
    Q_PROPERTY(QObject *proxiesAction READ proxiesAction CONSTANT)
    Q_PROPERTY(QObject *commonAction READ commonAction CONSTANT)
    Q_PROPERTY(QObject *systemAction READ systemAction CONSTANT)
    Q_PROPERTY(QObject *storeAction READ storeAction CONSTANT)
    Q_PROPERTY(QObject *themeAction READ themeAction CONSTANT)
    Q_PROPERTY(QObject *profilesAction READ profilesAction CONSTANT)
    Q_PROPERTY(QStringList providers READ providers CONSTANT)

public:
    explicit StateObject(QObject *parent = nullptr);
    static StateObject *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    [[nodiscard]] QObject *setupAction() const { return m_setupAction; }
    [[nodiscard]] QObject *coreAction() const { return m_coreAction; }
    [[nodiscard]] QObject *proxiesAction() const { return m_proxiesAction; }
    [[nodiscard]] QObject *commonAction() const { return m_commonAction; }
    [[nodiscard]] QObject *systemAction() const { return m_systemAction; }
    [[nodiscard]] QObject *storeAction() const { return m_storeAction; }
    [[nodiscard]] QObject *themeAction() const { return m_themeAction; }
    [[nodiscard]] QObject *profilesAction() const { return m_profilesAction; }
    [[nodiscard]] QStringList providers() const;

private:
    // Taken once: the properties are constant.
    QObject *m_setupAction;
    QObject *m_coreAction;
    QObject *m_proxiesAction;
    QObject *m_commonAction;
    QObject *m_systemAction;
    QObject *m_storeAction;
    QObject *m_themeAction;
    QObject *m_profilesAction;
};

} // namespace quorvel::providers::qml
