// Connects to the core, initialises it and restarts it, and keeps the
// connection status; `CoreEventHandler` turns the core's events into state.
#pragma once

#include "actions/action_base.h"

#include "core/bridge/core_event_manager.h"

namespace quorvel::actions {

class CoreAction : public ActionBase
{
    Q_OBJECT
public:
    QCoro::Task<> connectCore();
    QCoro::Task<> initCore();
    /// True when it had to (re)start the core, false when the pipe was connected.
    QCoro::Task<bool> tryStartCore();
    QCoro::Task<> restartCore(bool isTryStart = false);
    /// The dashboard's restart command.
    Q_INVOKABLE void restartCommand();
};

extern const st::NotifierProvider<CoreAction> coreActionProvider;

} // namespace quorvel::actions
