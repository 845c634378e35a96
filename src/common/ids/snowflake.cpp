#include "common/ids/snowflake.h"

#include <chrono>
#include <stdexcept>
#include <string>

namespace quorvel::common {

namespace {

qint64 systemMicros()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

// Division that rounds toward minus infinity, so times before 1970 still map to
// the millisecond that contains them.
qint64 floorDiv(qint64 value, qint64 divisor)
{
    qint64 q = value / divisor;
    if ((value % divisor != 0) && ((value < 0) != (divisor < 0)))
        --q;
    return q;
}

} // namespace

Snowflake &Snowflake::instance()
{
    static Snowflake generator{Clock(systemMicros)};
    return generator;
}

Snowflake::Snowflake(Clock clock)
    : m_clock(clock ? std::move(clock) : Clock(systemMicros))
{
}

qint64 Snowflake::nowMs() const
{
    return floorDiv(m_clock(), 1000);
}

qint64 Snowflake::id()
{
    const std::lock_guard lock(m_mutex);
    qint64 now = nowMs();
    if (now < m_lastTimestamp) {
        throw std::invalid_argument("Clock moved backwards. Refusing to generate id for "
                                    + std::to_string(m_lastTimestamp - now) + " milliseconds");
    }
    if (now == m_lastTimestamp) {
        m_sequence = (m_sequence + 1) & 0xFFF;
        if (m_sequence == 0) {
            // The millisecond is used up: wait for the next one on the clock itself.
            while (now <= m_lastTimestamp)
                now = nowMs();
        }
    } else {
        m_sequence = 0;
    }
    m_lastTimestamp = now;
    return ((now - epochMs) << 22) | (workerId << 12) | m_sequence;
}

qint64 Snowflake::buildId(std::optional<qint64> id)
{
    return id ? *id : this->id();
}

} // namespace quorvel::common
