#include "fake_timer_source.h"

#include "common/completion.h"

#include <QCoreApplication>
#include <algorithm>

namespace quorvel::testing {

void runPostedWork()
{
    // A resumed coroutine may settle the next wait or post more; a few rounds
    // settle chains. Resumptions run from a zero-time timer in the real loop,
    // which posted events alone do not turn.
    for (int round = 0; round < 8; ++round) {
        QCoreApplication::sendPostedEvents();
        common::runDueResumptions();
    }
}

common::TimerSource::TimerId FakeTimerSource::startSingleShot(std::chrono::milliseconds delay,
                                                              std::function<void()> callback)
{
    const TimerId id = m_next++;
    m_timers.emplace(id, Timer{m_now + delay, std::move(callback)});
    return id;
}

void FakeTimerSource::cancel(TimerId id)
{
    m_timers.erase(id);
}

void FakeTimerSource::advance(std::chrono::milliseconds by)
{
    const auto target = m_now + by;
    for (;;) {
        auto next = m_timers.end();
        for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
            if (it->second.due <= target && (next == m_timers.end() || it->second.due < next->second.due))
                next = it;
        }
        if (next == m_timers.end())
            break;
        m_now = std::max(m_now, next->second.due);
        auto callback = std::move(next->second.callback);
        m_timers.erase(next);
        callback();
        runPostedWork();
    }
    m_now = target;
}

} // namespace quorvel::testing
