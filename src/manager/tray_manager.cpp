#include "manager/tray_manager.h"

#include "providers/derived_state.h"

namespace quorvel::manager {

TrayManager::TrayManager(state::Container &container, platform::Tray &tray, ManagerActions &actions, Hooks hooks,
                         QObject *parent)
    : QObject(parent)
    , m_actions(actions)
    , m_hooks(std::move(hooks))
{
    // The first menu comes from start-up; from then on every different state rebuilds it.
    m_subscription = container.listen<models::TrayState>(
        providers::trayStateProvider,
        [this](const std::optional<models::TrayState> &previous, const models::TrayState &next) {
            if (!previous || *previous != next)
                m_actions.updateTray();
        },
        /*fireImmediately=*/false);
    connect(&tray, &platform::Tray::showRequested, this, [this] {
        if (m_hooks.showWindow)
            m_hooks.showWindow();
    });
    connect(&tray, &platform::Tray::actionTriggered, this, &TrayManager::onAction);
}

void TrayManager::onAction(platform::TrayAction action, std::optional<models::Mode> mode)
{
    using platform::TrayAction;
    switch (action) {
    case TrayAction::none:
        return;
    case TrayAction::show:
        if (m_hooks.showWindow)
            m_hooks.showWindow();
        break;
    case TrayAction::updateStart:
        m_actions.updateStart();
        break;
    case TrayAction::changeMode:
        if (mode)
            m_actions.changeMode(*mode);
        break;
    case TrayAction::updateTun:
        m_actions.updateTun();
        break;
    case TrayAction::updateSystemProxy:
        m_actions.updateSystemProxy();
        break;
    case TrayAction::updateAutoLaunch:
        m_actions.updateAutoLaunch();
        break;
    case TrayAction::copyEnvVar:
        if (m_hooks.copyEnvVar)
            m_hooks.copyEnvVar();
        break;
    case TrayAction::exit:
        m_actions.handleExit();
        break;
    }
    if (m_hooks.afterMenuAction)
        m_hooks.afterMenuAction();
}

} // namespace quorvel::manager

#include "moc_tray_manager.cpp"
