#include "connection_timer.h"

#include "common/utils.h"

#include <chrono>
#include <memory>
#include <utility>

namespace quorvel::dashboard {

namespace {
constexpr std::chrono::milliseconds kTick{1000};
// Never destroyed: the timer source it holds may be a static that goes first at exit.
ConnectionDurationController *&sharedSlot()
{
    static ConnectionDurationController *slot = nullptr;
    return slot;
}
} // namespace

ConnectionDurationController::ConnectionDurationController(std::shared_ptr<common::TimerSource> timers,
                                                           std::function<qint64()> clock,
                                                           QObject *parent)
    : QObject(parent), m_timers(std::move(timers)), m_clock(std::move(clock))
{
}

ConnectionDurationController::~ConnectionDurationController()
{
    if (m_tick) {
        m_timers->cancel(*m_tick);
    }
}

ConnectionDurationController &ConnectionDurationController::shared(std::shared_ptr<common::TimerSource> timers,
                                                                   std::function<qint64()> clock)
{
    auto &slot = sharedSlot();
    if (!slot) {
        slot = new ConnectionDurationController(std::move(timers), std::move(clock));
    }
    return *slot;
}

void ConnectionDurationController::resetShared()
{
    delete std::exchange(sharedSlot(), nullptr);
}

ConnectionDurationController *ConnectionDurationController::sharedIfMade()
{
    return sharedSlot();
}

bool ConnectionDurationController::matches(ConnectionStatus status, const QString &key) const
{
    if (status == ConnectionStatus::connected) {
        return m_startedAt.has_value() && m_key == key;
    }
    return !m_startedAt && !m_elapsed;
}

void ConnectionDurationController::sync(const QString &key, ConnectionStatus status)
{
    if (status == ConnectionStatus::connected && !key.trimmed().isEmpty()) {
        if (m_startedAt && m_key == key) {
            return;
        }
        start(key);
        return;
    }
    stop();
}

QString ConnectionDurationController::text() const
{
    return common::Utils::getTimeText(m_elapsed);
}

void ConnectionDurationController::start(const QString &key)
{
    if (m_tick) {
        m_timers->cancel(*m_tick);
        m_tick.reset();
    }
    m_key = key;
    m_startedAt = m_clock();
    setElapsed(0);
    arm();
}

void ConnectionDurationController::stop()
{
    if (m_tick) {
        m_timers->cancel(*m_tick);
        m_tick.reset();
    }
    m_key.reset();
    m_startedAt.reset();
    setElapsed(std::nullopt);
}

// A periodic tick as a chain of single shots; each reads the clock, so a late
// tick never makes the time drift.
void ConnectionDurationController::arm()
{
    m_tick = m_timers->startSingleShot(kTick, [this] {
        m_tick.reset();
        if (!m_startedAt) {
            return;
        }
        setElapsed(m_clock() - *m_startedAt);
        arm();
    });
}

void ConnectionDurationController::setElapsed(std::optional<qint64> value)
{
    if (value == m_elapsed) {
        return;
    }
    m_elapsed = value;
    Q_EMIT elapsedChanged();
}

} // namespace quorvel::dashboard

#include "moc_connection_timer.cpp"
