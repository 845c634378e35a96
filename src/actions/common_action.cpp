#include "actions/common_action.h"

namespace quorvel::actions {

void CommonAction::updateRunTime() {}
QCoro::Task<> CommonAction::updateTraffic() { co_return; }
void CommonAction::updateStart() {}
void CommonAction::updateMode() {}
QCoro::Task<> CommonAction::autoCheckUpdate() { co_return; }
QCoro::Task<> CommonAction::checkUpdateResultHandle(std::optional<Json>, bool) { co_return; }

} // namespace quorvel::actions
