#include "common/timer_source.h"

#include <QCoreApplication>
#include <QTimer>

namespace quorvel::common {

QtTimerSource::QtTimerSource(QObject *parent)
    : QObject(parent)
{
}

QtTimerSource::~QtTimerSource()
{
    for (auto &[id, timer] : m_timers)
        delete timer;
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
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(delay);
    connect(timer, &QTimer::timeout, this, [this, id, callback = std::move(callback)] {
        auto it = m_timers.find(id);
        if (it == m_timers.end())
            return;
        it->second->deleteLater();
        m_timers.erase(it);
        callback();
    });
    m_timers.emplace(id, timer);
    timer->start();
    return id;
}

void QtTimerSource::cancel(TimerId id)
{
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return;
    it->second->stop();
    it->second->deleteLater();
    m_timers.erase(it);
}

} // namespace quorvel::common
