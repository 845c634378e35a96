#pragma once
// A hand-driven clock for tests, the fake of common::TimerSource: timers fire only
// inside advance(), in the order of their due time (then of their start). After each
// timer it lets the event loop run the work that timer posted, as the real loop
// would before the next timer, so coroutines waiting on a time-out (which resume
// from the event loop) have moved on when advance() returns.
#include "common/timer_source.h"

#include <chrono>
#include <functional>
#include <map>

namespace quorvel::testing {

class FakeTimerSource final : public common::TimerSource
{
public:
    TimerId startSingleShot(std::chrono::milliseconds delay, std::function<void()> callback) override;
    void cancel(TimerId id) override;

    /// Moves the clock forward, firing every timer that becomes due on the way,
    /// also timers started by the callbacks that run.
    void advance(std::chrono::milliseconds by);

    [[nodiscard]] std::chrono::milliseconds now() const { return m_now; }
    [[nodiscard]] std::size_t pending() const { return m_timers.size(); }

private:
    struct Timer
    {
        std::chrono::milliseconds due;
        std::function<void()> callback;
    };
    std::map<TimerId, Timer> m_timers;
    std::chrono::milliseconds m_now{0};
    TimerId m_next = 1;
};

/// Runs the work posted to the current thread's event loop (not deferred
/// deletions) and the coroutine resumptions due on it, including what becomes
/// due while it runs.
void runPostedWork();

} // namespace quorvel::testing
