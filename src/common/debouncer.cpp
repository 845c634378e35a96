#include "common/debouncer.h"

namespace quorvel::common {

Debouncer::Debouncer(TimerSource &timers)
    : m_timers(timers)
{
}

Debouncer &Debouncer::instance()
{
    static Debouncer debouncer(QtTimerSource::instance());
    return debouncer;
}

void Debouncer::call(const TimerTag &tag, std::function<void()> action, std::chrono::milliseconds duration)
{
    cancel(tag);
    const auto id = m_timers.startSingleShot(duration, [this, tag, action = std::move(action)] {
        // Removed before the action runs, so the action may debounce its own tag again.
        m_pending.erase(tag);
        action();
    });
    m_pending[tag] = id;
}

void Debouncer::cancel(const TimerTag &tag)
{
    auto it = m_pending.find(tag);
    if (it == m_pending.end())
        return;
    m_timers.cancel(it->second);
    m_pending.erase(it);
}

bool Debouncer::isPending(const TimerTag &tag) const
{
    return m_pending.contains(tag);
}

Throttler::Throttler(TimerSource &timers)
    : m_timers(timers)
{
}

Throttler &Throttler::instance()
{
    static Throttler throttler(QtTimerSource::instance());
    return throttler;
}

bool Throttler::call(const TimerTag &tag, std::function<void()> action, std::chrono::milliseconds duration, bool fire)
{
    auto it = m_windows.find(tag);
    if (it != m_windows.end() && it->second)
        return true;
    TimerSource::TimerId id = 0;
    if (fire) {
        action();
        id = m_timers.startSingleShot(duration, [this, tag] { m_windows.erase(tag); });
    } else {
        id = m_timers.startSingleShot(duration, [this, tag, action = std::move(action)] {
            action();
            m_windows.erase(tag);
        });
    }
    m_windows[tag] = id;
    return false;
}

void Throttler::cancel()
{
    const TimerTag tag = models::FunctionTag::renderPause;
    auto it = m_windows.find(tag);
    if (it != m_windows.end() && it->second)
        m_timers.cancel(*it->second);
    m_windows[tag] = std::nullopt;
}

} // namespace quorvel::common
