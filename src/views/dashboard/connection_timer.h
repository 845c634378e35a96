#pragma once
// The connection timer of the dashboard: one per process, so it keeps counting
// while the dashboard is not on screen and the next dashboard picks it up.
#include "dashboard_rules.h"

#include "common/timer_source.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel::dashboard {

class ConnectionDurationController : public QObject
{
    Q_OBJECT
public:
    /// `clock` gives milliseconds since the epoch.
    ConnectionDurationController(std::shared_ptr<common::TimerSource> timers, std::function<qint64()> clock,
                                 QObject *parent = nullptr);
    ~ConnectionDurationController() override;

    /// The process-wide controller, made on first use from the given timers and clock.
    static ConnectionDurationController &shared(std::shared_ptr<common::TimerSource> timers,
                                                std::function<qint64()> clock);
    /// Forgets the process-wide controller (tests that bring their own clock).
    static void resetShared();
    /// The process-wide controller if one was made, without making it.
    [[nodiscard]] static ConnectionDurationController *sharedIfMade();

    /// Whether the timer already agrees with a build of this status and key.
    [[nodiscard]] bool matches(ConnectionStatus status, const QString &key) const;
    void sync(const QString &key, ConnectionStatus status);

    /// Whole milliseconds since the connection's start; none while not counting.
    [[nodiscard]] std::optional<qint64> elapsed() const { return m_elapsed; }
    [[nodiscard]] bool counting() const { return m_startedAt.has_value(); }
    [[nodiscard]] const std::optional<QString> &key() const { return m_key; }
    /// "HH:MM:SS"; "00:00:00" while not counting.
    [[nodiscard]] QString text() const;

Q_SIGNALS:
    void elapsedChanged();

private:
    void start(const QString &key);
    void stop();
    void arm();
    void setElapsed(std::optional<qint64> value);

    std::shared_ptr<common::TimerSource> m_timers;
    std::function<qint64()> m_clock;
    std::optional<common::TimerSource::TimerId> m_tick;
    std::optional<QString> m_key;
    std::optional<qint64> m_startedAt;
    std::optional<qint64> m_elapsed;
};

} // namespace quorvel::dashboard
