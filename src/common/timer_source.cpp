#include "common/timer_source.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimerEvent>
#include <algorithm>

namespace quorvel::common {

QtTimerSource::QtTimerSource(QObject *parent)
    : QObject(parent)
{
}

QtTimerSource::~QtTimerSource()
{
    if (m_qtTimer != 0)
        killTimer(m_qtTimer);
}

QtTimerSource &QtTimerSource::instance()
{
    // Owned by the application object, so its timers go before the event
    // loop's thread data does.
    static auto *source = new QtTimerSource(QCoreApplication::instance());
    return *source;
}

TimerSource::TimerId QtTimerSource::startSingleShot(std::chrono::milliseconds delay, std::function<void()> callback)
{
    const TimerId id = m_next++;
    const auto deadline = Clock::now() + std::max(delay, std::chrono::milliseconds(0));
    const auto slot = m_queue.emplace(deadline, id);
    m_byId.emplace(id, Pending{slot, std::move(callback)});
    if (m_qtTimer == 0 || deadline < m_armedFor)
        arm();
    return id;
}

void QtTimerSource::cancel(TimerId id)
{
    const auto it = m_byId.find(id);
    if (it == m_byId.end())
        return;
    m_queue.erase(it->second.slot);
    m_byId.erase(it);
    // A later first deadline is found when the armed timer fires; only an empty
    // queue stops it, so an idle program does not wake for nothing.
    if (m_queue.empty() && m_qtTimer != 0) {
        killTimer(m_qtTimer);
        m_qtTimer = 0;
    }
}

void QtTimerSource::arm()
{
    if (m_queue.empty()) {
        if (m_qtTimer != 0)
            killTimer(m_qtTimer);
        m_qtTimer = 0;
        return;
    }
    const auto earliest = m_queue.begin()->first;
    if (m_qtTimer != 0 && m_armedFor == earliest)
        return;
    if (m_qtTimer != 0)
        killTimer(m_qtTimer);
    // Rounded up: a deadline is never served before its time.
    const auto remaining = std::max(earliest - Clock::now(), Clock::duration::zero());
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(remaining);
    m_qtTimer = startTimer(wait, Qt::PreciseTimer);
    m_armedFor = earliest;
    if (m_qtTimer == 0)
        qWarning("QtTimerSource: timer not started");
}

void QtTimerSource::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_qtTimer || m_qtTimer == 0) {
        QObject::timerEvent(event);
        return;
    }
    killTimer(m_qtTimer);
    m_qtTimer = 0;
    const auto now = Clock::now();
    const QPointer<QtTimerSource> self(this);
    // One at a time: a callback may cancel a deadline that is due in this same
    // pass, and a cancelled deadline must not run.
    while (!m_queue.empty() && m_queue.begin()->first <= now) {
        const TimerId id = m_queue.begin()->second;
        m_queue.erase(m_queue.begin());
        const auto it = m_byId.find(id);
        auto callback = std::move(it->second.callback);
        m_byId.erase(it);
        callback();
        if (!self)
            return;
    }
    arm();
}

} // namespace quorvel::common
