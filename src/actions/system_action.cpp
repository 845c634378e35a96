#include "actions/system_action.h"

namespace quorvel::actions {

QCoro::Task<> SystemAction::updateTray() { co_return; }
QCoro::Task<> SystemAction::handleExit() { co_return; }
QCoro::Task<> SystemAction::handleBackOrExit() { co_return; }
void SystemAction::updateAutoLaunch() {}
void SystemAction::updateSystemProxy() {}
void SystemAction::updateTun() {}
QCoro::Task<> SystemAction::updateVisible() { co_return; }
QCoro::Task<> SystemAction::updateLocalIp() { co_return; }

} // namespace quorvel::actions
