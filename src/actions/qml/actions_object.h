// The `Actions` singleton of Quorvel.Actions: every action of the installed
// container as a constant property of its own class, so QML sees the commands
// each one offers (and tools can check the calls) instead of a bare QObject.
#pragma once

#include "actions/common_action.h"
#include "actions/core_action.h"
#include "actions/profiles_action.h"
#include "actions/proxies_action.h"
#include "actions/setup_action.h"
#include "actions/store_action.h"
#include "actions/system_action.h"
#include "actions/theme_action.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quorvel::actions::qml {

class ActionsObject : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Actions)
    QML_SINGLETON
    Q_PROPERTY(quorvel::actions::SetupAction *setupAction MEMBER m_setupAction CONSTANT)
    Q_PROPERTY(quorvel::actions::CoreAction *coreAction MEMBER m_coreAction CONSTANT)
    Q_PROPERTY(quorvel::actions::ProxiesAction *proxiesAction MEMBER m_proxiesAction CONSTANT)
    Q_PROPERTY(quorvel::actions::CommonAction *commonAction MEMBER m_commonAction CONSTANT)
    Q_PROPERTY(quorvel::actions::SystemAction *systemAction MEMBER m_systemAction CONSTANT)
    Q_PROPERTY(quorvel::actions::StoreAction *storeAction MEMBER m_storeAction CONSTANT)
    Q_PROPERTY(quorvel::actions::ThemeAction *themeAction MEMBER m_themeAction CONSTANT)
    Q_PROPERTY(quorvel::actions::ProfilesAction *profilesAction MEMBER m_profilesAction CONSTANT)

public:
    /// The actions of `container`; all null without one.
    explicit ActionsObject(state::Container *container, QObject *parent = nullptr);
    /// Made for an engine from the container installed into Quorvel.State, which
    /// must be installed before the first engine loads QML that uses the actions.
    static ActionsObject *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    [[nodiscard]] SystemAction *systemAction() const { return m_systemAction; }

private:
    SetupAction *m_setupAction = nullptr;
    CoreAction *m_coreAction = nullptr;
    ProxiesAction *m_proxiesAction = nullptr;
    CommonAction *m_commonAction = nullptr;
    SystemAction *m_systemAction = nullptr;
    StoreAction *m_storeAction = nullptr;
    ThemeAction *m_themeAction = nullptr;
    ProfilesAction *m_profilesAction = nullptr;
};

} // namespace quorvel::actions::qml
