// The debounced save of the settings, the reset of all application data and
// the removal of leftover files.
#pragma once

#include "actions/action_base.h"

namespace quorvel::actions {

class StoreAction : public ActionBase
{
    Q_OBJECT
public:
    Q_INVOKABLE void savePreferencesDebounce();
    QCoro::Task<> handleClear();
    QCoro::Task<> shakingStore();
};

inline const st::NotifierProvider<StoreAction> storeActionProvider{"storeActionProvider", st::Lifetime::KeepAlive};

} // namespace quorvel::actions
