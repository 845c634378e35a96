#include "common/timer_source.h"

#include <QCoreApplication>
#include <QTimerEvent>
#include <algorithm>

namespace quorvel::common {

QtTimerSource::QtTimerSource(QObject *parent)
    : QObject(parent)
{
}

QtTimerSource::~QtTimerSource()
{
    for (const auto &[id, qtId] : m_qtIds)
        killTimer(qtId);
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
    // One timer of this object's, no object per timer: requests start and cancel
    // them by the thousand.
    const TimerId id = m_next++;
    const int qtId = startTimer(std::max(delay, std::chrono::milliseconds(0)), Qt::PreciseTimer);
    if (qtId == 0) {
        qWarning("QtTimerSource: timer not started");
        return id;
    }
    m_qtIds.emplace(id, qtId);
    m_pending.emplace(qtId, Pending{id, std::move(callback)});
    return id;
}

void QtTimerSource::cancel(TimerId id)
{
    const auto it = m_qtIds.find(id);
    if (it == m_qtIds.end())
        return;
    killTimer(it->second);
    m_pending.erase(it->second);
    m_qtIds.erase(it);
}

void QtTimerSource::timerEvent(QTimerEvent *event)
{
    const auto it = m_pending.find(event->timerId());
    if (it == m_pending.end()) {
        QObject::timerEvent(event);
        return;
    }
    killTimer(it->first);
    auto callback = std::move(it->second.callback);
    m_qtIds.erase(it->second.id);
    m_pending.erase(it);
    callback();
}

} // namespace quorvel::common
