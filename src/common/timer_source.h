#pragma once

#include <QObject>
#include <QtGlobal>

#include <chrono>
#include <coroutine>
#include <functional>
#include <map>

class QTimer;

namespace quorvel::common {

/// Where one-shot timers come from. The debouncer, the throttler and retries
/// take one, so tests can move time by hand instead of sleeping.
class TimerSource
{
public:
    using TimerId = quint64;

    virtual ~TimerSource() = default;

    /// Runs `callback` once after `delay` unless cancelled first.
    virtual TimerId startSingleShot(std::chrono::milliseconds delay, std::function<void()> callback) = 0;
    /// Cancelling an unknown or already fired timer does nothing.
    virtual void cancel(TimerId id) = 0;

    /// Awaitable pause of `delay` on this source.
    struct Delay
    {
        TimerSource &source;
        std::chrono::milliseconds delay;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle)
        {
            source.startSingleShot(delay, [handle] { handle.resume(); });
        }
        void await_resume() const noexcept {}
    };
    [[nodiscard]] Delay sleep(std::chrono::milliseconds delay) { return Delay{*this, delay}; }
};

/// Timers on the Qt event loop of the thread that owns the source.
class QtTimerSource final : public QObject, public TimerSource
{
public:
    explicit QtTimerSource(QObject *parent = nullptr);
    ~QtTimerSource() override;

    /// The source of the UI thread.
    [[nodiscard]] static QtTimerSource &instance();

    TimerId startSingleShot(std::chrono::milliseconds delay, std::function<void()> callback) override;
    void cancel(TimerId id) override;

private:
    std::map<TimerId, QTimer *> m_timers;
    TimerId m_next = 1;
};

/// A hand-driven clock for tests: timers fire only inside `advance`, in the
/// order of their due time (then of their start).
class FakeTimerSource final : public TimerSource
{
public:
    TimerId startSingleShot(std::chrono::milliseconds delay, std::function<void()> callback) override;
    void cancel(TimerId id) override;

    /// Moves the clock forward, firing every timer that becomes due on the way,
    /// also timers started by the callbacks that run.
    void advance(std::chrono::milliseconds by);

    [[nodiscard]] std::chrono::milliseconds now() const { return m_now; }
    [[nodiscard]] std::size_t pending() const { return m_timers.size(); }

private:
    struct Timer
    {
        std::chrono::milliseconds due;
        std::function<void()> callback;
    };
    std::map<TimerId, Timer> m_timers;
    std::chrono::milliseconds m_now{0};
    TimerId m_next = 1;
};

} // namespace quorvel::common
