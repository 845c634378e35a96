// Keeps the tray menu in step with the tray state and answers the tray:
// a left click shows the window, a menu choice runs its action.
#pragma once

#include "manager/manager_actions.h"
#include "platform/tray.h"
#include "providers/state/container.h"

#include <QObject>

#include <functional>

namespace quorvel::manager {

class TrayManager : public QObject
{
    Q_OBJECT
public:
    struct Hooks
    {
        std::function<void()> showWindow;
        std::function<void()> copyEnvVar;
        std::function<void()> afterMenuAction; // Render.active
    };

    TrayManager(state::Container &container, platform::Tray &tray, ManagerActions &actions, Hooks hooks,
                QObject *parent = nullptr);

private:
    void onAction(platform::TrayAction action, std::optional<models::Mode> mode);

    ManagerActions &m_actions;
    Hooks m_hooks;
    state::Subscription m_subscription;
};

} // namespace quorvel::manager
