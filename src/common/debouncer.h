#pragma once

#include "common/completion.h"
#include "common/timer_source.h"
#include "enum/enums.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <chrono>
#include <functional>
#include <map>
#include <stdexcept>
#include <optional>
#include <variant>

namespace quorvel::common {

/// A debounce or throttle key: one of the shared tags, or a screen's own text.
using TimerTag = std::variant<models::FunctionTag, QString>;

/// Runs an action only after its tag has been quiet for a while; a new call
/// for the tag restarts the wait and replaces the action.
class Debouncer
{
public:
    static constexpr std::chrono::milliseconds defaultDuration{600};

    explicit Debouncer(TimerSource &timers);

    /// The process-wide debouncer on the UI thread's timers.
    [[nodiscard]] static Debouncer &instance();

    void call(const TimerTag &tag, std::function<void()> action,
              std::chrono::milliseconds duration = defaultDuration);
    void cancel(const TimerTag &tag);
    [[nodiscard]] bool isPending(const TimerTag &tag) const;

private:
    TimerSource &m_timers;
    std::map<TimerTag, TimerSource::TimerId> m_pending;
};

/// Runs an action at most once per window of its tag.
class Throttler
{
public:
    static constexpr std::chrono::milliseconds defaultDuration{600};

    explicit Throttler(TimerSource &timers);

    [[nodiscard]] static Throttler &instance();

    /// True when the call was dropped because the tag's window is open; false
    /// when this call opened a window. With `fire` the action runs at once,
    /// otherwise when the window ends.
    bool call(const TimerTag &tag, std::function<void()> action,
              std::chrono::milliseconds duration = defaultDuration, bool fire = false);

    /// Ends the render-pause window early; a trailing action waiting in it is dropped.
    void cancel();

private:
    TimerSource &m_timers;
    std::map<TimerTag, std::optional<TimerSource::TimerId>> m_windows;
};

/// Repeats `task` while `test` of its result asks for another attempt, at
/// most `maxAttempts` times with `delay` between attempts, and gives the last
/// result. Errors of the task or the test end it at once.
template <typename T>
QCoro::Task<T> retry(std::function<QCoro::Task<T>()> task, std::function<bool(const T &)> test,
                     TimerSource &timers, std::chrono::milliseconds delay = std::chrono::milliseconds(200),
                     int maxAttempts = 3)
{
    int attempts = 0;
    while (attempts < maxAttempts) {
        T result = co_await task();
        if (!test(result))
            co_return result;
        ++attempts;
        if (attempts >= maxAttempts)
            co_return result;
        co_await sleepFor(timers, delay);
    }
    throw std::runtime_error("retry error");
}

} // namespace quorvel::common
