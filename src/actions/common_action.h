// Start toggle, mode cycling, the update-check result, and the run-time
// clock's two sampling steps.
#pragma once

#include "actions/action_base.h"

namespace quorvel::actions {

class CommonAction : public ActionBase
{
    Q_OBJECT
public:
    Q_INVOKABLE void updateRunTime();
    QCoro::Task<> updateTraffic();
    Q_INVOKABLE void updateStart();
    Q_INVOKABLE void updateMode();
    QCoro::Task<> autoCheckUpdate();
    QCoro::Task<> checkUpdateResultHandle(std::optional<Json> data, bool isUser = false);
};

inline const st::NotifierProvider<CommonAction> commonActionProvider{"commonActionProvider", st::Lifetime::KeepAlive};

} // namespace quorvel::actions
