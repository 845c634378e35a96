// Tray refresh, exit, back-or-exit, the tray and hot-key toggles, window
// visibility and the local IP.
#pragma once

#include "actions/action_base.h"

namespace quorvel::actions {

class SystemAction : public ActionBase
{
    Q_OBJECT
public:
    QCoro::Task<> updateTray();
    QCoro::Task<> handleExit();
    QCoro::Task<> handleBackOrExit();
    Q_INVOKABLE void updateAutoLaunch();
    Q_INVOKABLE void updateSystemProxy();
    Q_INVOKABLE void updateTun();
    QCoro::Task<> updateVisible();
    QCoro::Task<> updateLocalIp();
};

inline const st::NotifierProvider<SystemAction> systemActionProvider{"systemActionProvider", st::Lifetime::KeepAlive};

} // namespace quorvel::actions
