#pragma once

#include <QObject>
#include <QtGlobal>

#include <chrono>
#include <functional>
#include <map>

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
class QtTimerSource final : public QObject, public TimerSource
{
public:
    explicit QtTimerSource(QObject *parent = nullptr);
    ~QtTimerSource() override;

    /// The source of the UI thread.
    [[nodiscard]] static QtTimerSource &instance();

    TimerId startSingleShot(std::chrono::milliseconds delay, std::function<void()> callback) override;
    void cancel(TimerId id) override;

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    struct Pending
    {
        TimerId id;
        std::function<void()> callback;
    };
    // Qt's own timer ids are reused once killed; ours are not, so that a late
    // cancel never stops someone else's timer.
    std::map<TimerId, int> m_qtIds;
    std::map<int, Pending> m_pending;
    TimerId m_next = 1;
};

} // namespace quorvel::common
