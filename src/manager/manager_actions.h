// The commands the managers give: the actions they trigger and the core
// switches they make. One interface, so a manager's test can record what it
// asked for; the application forwards each call to the action providers.
#pragma once

#include "models/view_state.h"
#include "providers/state/container.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <tuple>

namespace quorvel::manager {

class ManagerActions
{
public:
    virtual ~ManagerActions() = default;

    virtual void updateStart() = 0;        // CommonAction: start or stop the proxy
    virtual void updateMode() = 0;         // CommonAction: the next routing mode
    virtual void changeMode(models::Mode mode) = 0; // SetupAction
    virtual void updateAutoLaunch() = 0;   // SystemAction: toggle launch at login
    virtual void updateVisible() = 0;      // SystemAction: show or hide the window
    virtual void updateSystemProxy() = 0;  // SystemAction: toggle the system-proxy setting
    virtual void updateTun() = 0;          // SystemAction: toggle TUN
    virtual void updateTray() = 0;         // SystemAction: rebuild the tray menu
    virtual void handleBackOrExit() = 0;   // SystemAction: to the tray or exit
    virtual void handleExit() = 0;         // SystemAction: exit
    virtual void savePreferencesDebounce() = 0; // StoreAction
    virtual void updateGroupsDebounce() = 0;    // ProxiesAction
    virtual void updateBrightness() = 0;        // ThemeAction
    virtual void updateViewSize(const models::ViewSize &size) = 0; // ThemeAction
    virtual void tryCheckIp() = 0;              // SetupAction
    virtual void startIpCheck() = 0;            // NetworkDetection.startCheck
    virtual void addCheckIpNum() = 0;           // CheckIpNum.add
    /// The core's listeners on (true) or off.
    virtual QCoro::Task<> setCoreListening(bool listening) = 0;
};

/// The forwarding to the action providers of a container.
[[nodiscard]] std::unique_ptr<ManagerActions> makeContainerManagerActions(state::Container &container);

} // namespace quorvel::manager
