#include "actions/store_action.h"

namespace quorvel::actions {

void StoreAction::savePreferencesDebounce() {}
QCoro::Task<> StoreAction::handleClear() { co_return; }
QCoro::Task<> StoreAction::shakingStore() { co_return; }

} // namespace quorvel::actions
