#pragma once

#include "common/timer_source.h"

#include <qcoro/qcorotask.h>

#include <functional>

namespace quorvel::common {

/// The battery-optimisation checks. Desktop platforms offer no such query, so
/// the answer is always "not disabled"; the state it feeds lives in a higher
/// layer and is handed in as functions.
class Permissions
{
public:
    struct Hooks
    {
        std::function<void(bool disabled)> setBatteryOptimizationDisabled;
        std::function<void(bool loading)> setBatteryOptimizationLoading;
    };

    Permissions(TimerSource &timers, Hooks hooks);

    /// Stores the answer, then always clears the loading flag.
    [[nodiscard]] QCoro::Task<> checkBatteryOptimizationDisable();
    /// Nothing to ask on this platform.
    [[nodiscard]] QCoro::Task<> requestBatteryOptimizationOnConnect();

private:
    TimerSource &m_timers;
    Hooks m_hooks;
};

} // namespace quorvel::common
