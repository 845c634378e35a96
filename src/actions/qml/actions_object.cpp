#include "actions/qml/actions_object.h"

#include "providers/qml/facade.h"
#include "providers/state/container.h"

#include <QQmlEngine>

namespace quorvel::actions::qml {

namespace {
// The actions are keep-alive: the container holds them as long as it lives,
// and QML must never take them over.
template <typename Action>
Action *actionOf(state::Container &container, const state::NotifierProvider<Action> &provider)
{
    Action *action = container.notifier(provider).get();
    QQmlEngine::setObjectOwnership(action, QQmlEngine::CppOwnership);
    return action;
}
} // namespace

ActionsObject::ActionsObject(state::Container *container, QObject *parent)
    : QObject(parent)
{
    if (!container)
        return;
    m_setupAction = actionOf(*container, setupActionProvider);
    m_coreAction = actionOf(*container, coreActionProvider);
    m_proxiesAction = actionOf(*container, proxiesActionProvider);
    m_commonAction = actionOf(*container, commonActionProvider);
    m_systemAction = actionOf(*container, systemActionProvider);
    m_storeAction = actionOf(*container, storeActionProvider);
    m_themeAction = actionOf(*container, themeActionProvider);
    m_profilesAction = actionOf(*container, profilesActionProvider);
}

ActionsObject *ActionsObject::create(QQmlEngine *, QJSEngine *)
{
    return new ActionsObject(providers::qml::installedContainer());
}

} // namespace quorvel::actions::qml

#include "moc_actions_object.cpp"
