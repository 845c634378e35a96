#pragma once

#include <QObject>
#include <QtGlobal>

#include <chrono>
#include <functional>
#include <map>
#include <unordered_map>

class QTimerEvent;

namespace quorvel::common {

/// Where one-shot timers come from: the debouncer, the throttler, retries, request
/// time-outs and every bounded wait take one, so tests can move time by hand
/// instead of sleeping (the fake lives in the tests' support library).
class TimerSource
{
public:
    using TimerId = quint64;

    virtual ~TimerSource() = default;

    /// Runs `callback` once after `delay` unless cancelled first.
    virtual TimerId startSingleShot(std::chrono::milliseconds delay, std::function<void()> callback) = 0;
    /// Cancelling an unknown or already fired timer does nothing.
    virtual void cancel(TimerId id) = 0;
};

/// Timers on the Qt event loop of the thread that owns the source. They are
/// precise: Qt's default coarse timers may fire up to 5 % early, and a time-out
/// must never end before its time.
///
/// Requests start and cancel time-outs by the thousand, and Qt 6.4 finds a
/// timer to kill by a linear search of its thread's timer list, so a Qt timer
/// per deadline made every cancel cost as much as the number of timers alive.
/// The deadlines are kept in one ordered structure instead, served by one Qt
/// timer armed for the earliest of them: starting and cancelling are
/// logarithmic, whatever the number alive.
class QtTimerSource final : public QObject, public TimerSource
{
public:
    explicit QtTimerSource(QObject *parent = nullptr);
    ~QtTimerSource() override;

    /// The source of the UI thread.
    [[nodiscard]] static QtTimerSource &instance();

    TimerId startSingleShot(std::chrono::milliseconds delay, std::function<void()> callback) override;
    void cancel(TimerId id) override;

    /// Deadlines started and not yet fired or cancelled.
    [[nodiscard]] std::size_t pendingCount() const { return m_byId.size(); }

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    using Clock = std::chrono::steady_clock;
    // Equal deadlines keep the order they were started in (multimap insertion).
    using Queue = std::multimap<Clock::time_point, TimerId>;
    struct Pending
    {
        Queue::iterator slot;
        std::function<void()> callback;
    };

    void arm();

    Queue m_queue;
    // Ours, never reused, so that a late cancel never stops someone else's timer.
    std::unordered_map<TimerId, Pending> m_byId;
    TimerId m_next = 1;
    int m_qtTimer = 0;
    Clock::time_point m_armedFor{};
};

} // namespace quorvel::common
