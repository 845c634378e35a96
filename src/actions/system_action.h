// Tray refresh, exit, back-or-exit, the tray and hot-key toggles, window
// visibility and the local IP.
#pragma once

#include "actions/action_base.h"

#include <optional>

namespace quorvel::actions {

class SystemAction : public ActionBase
{
    Q_OBJECT
public:
    QCoro::Task<> updateTray();
    /// Switches the system proxy off, removes the tray icon, writes a pending
    /// settings save, closes the window and the core, and ends the process;
    /// the process ends at the latest 3 s after the call whatever hangs.
    QCoro::Task<> handleExit();
    QCoro::Task<> handleBackOrExit();
    /// handleBackOrExit for the screens, which cannot hold a task.
    Q_INVOKABLE void handleBackOrExitCommand();
    Q_INVOKABLE void updateAutoLaunch();
    Q_INVOKABLE void updateSystemProxy();
    Q_INVOKABLE void updateTun();
    QCoro::Task<> updateVisible();
    QCoro::Task<> updateLocalIp();

private:
    /// Ends the process once, whoever gets there first (the exit path or its watchdog).
    void endProcess();

    bool m_exiting = false;
    bool m_exited = false;
    std::optional<common::TimerSource::TimerId> m_watchdog;
};

extern const st::NotifierProvider<SystemAction> systemActionProvider;

} // namespace quorvel::actions
