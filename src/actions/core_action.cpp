#include "actions/core_action.h"

namespace quorvel::actions {

QCoro::Task<> CoreAction::connectCore() { co_return; }
QCoro::Task<> CoreAction::initCore() { co_return; }
QCoro::Task<bool> CoreAction::tryStartCore() { co_return false; }
QCoro::Task<> CoreAction::restartCore(bool) { co_return; }
void CoreAction::restartCommand() {}

} // namespace quorvel::actions
