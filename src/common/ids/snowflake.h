#pragma once

#include <QtGlobal>

#include <functional>
#include <mutex>
#include <optional>

namespace quorvel::common {

/// Makes the 64-bit primary keys of stored records (profiles, scripts, rules,
/// proxy groups). Ids carry the time, so they stay unique across runs; within a
/// run one generator serves every thread, since two generators with the same
/// worker id could hand out the same id in the same millisecond.
class Snowflake
{
public:
    /// Unix time in microseconds.
    using Clock = std::function<qint64()>;

    static constexpr qint64 epochMs = 1704067200000;
    static constexpr qint64 workerId = 1;

    /// The process-wide generator shared by all threads.
    [[nodiscard]] static Snowflake &instance();

    /// A separate generator, for tests that drive the clock themselves.
    explicit Snowflake(Clock clock);

    Snowflake(const Snowflake &) = delete;
    Snowflake &operator=(const Snowflake &) = delete;

    /// The next id. Throws std::invalid_argument when the clock went backwards;
    /// the generator's state is then left as it was.
    [[nodiscard]] qint64 id();

    /// The given id unchanged, or a new one when none is given.
    [[nodiscard]] qint64 buildId(std::optional<qint64> id);

private:
    [[nodiscard]] qint64 nowMs() const;

    Clock m_clock;
    std::mutex m_mutex;
    qint64 m_lastTimestamp = -1;
    qint64 m_sequence = 0;
};

/// The process-wide generator.
[[nodiscard]] inline Snowflake &snowflake()
{
    return Snowflake::instance();
}

} // namespace quorvel::common
