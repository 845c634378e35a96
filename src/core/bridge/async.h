#pragma once
// Small asynchronous building blocks of the core bridge: a one-shot completion that
// coroutines can await, with or without a time limit, and the timer source that
// every time limit goes through (tests drive a fake one instead of sleeping).
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quorvel::core {

using Millis = std::chrono::milliseconds;

class TimerSource
{
public:
    virtual ~TimerSource() = default;
    // Runs `fn` once after `delay` on the context's thread; nothing runs when the
    // context is destroyed first.
    virtual void singleShot(Millis delay, QObject *context, std::function<void()> fn) = 0;
};

class QtTimerSource final : public TimerSource
{
public:
    void singleShot(Millis delay, QObject *context, std::function<void()> fn) override
    {
        QTimer::singleShot(delay, context, std::move(fn));
    }
    static QtTimerSource &instance()
    {
        static QtTimerSource source;
        return source;
    }
};

// A one-shot completion. Copies share one state. complete() does nothing once the
// completion is done; waiters run synchronously, in the order they started waiting.
template<typename T>
class OneShot
{
public:
    struct State
    {
        bool done = false;
        std::optional<T> value;
        std::vector<std::function<void()>> waiters;
    };

    OneShot() : m_state(std::make_shared<State>()) {}

    [[nodiscard]] bool isCompleted() const { return m_state->done; }
    [[nodiscard]] const std::optional<T> &value() const { return m_state->value; }

    // Returns false when it was already completed.
    bool complete(std::optional<T> value)
    {
        if (m_state->done)
            return false;
        m_state->done = true;
        m_state->value = std::move(value);
        auto waiters = std::move(m_state->waiters);
        m_state->waiters.clear();
        for (auto &waiter : waiters)
            waiter();
        return true;
    }
    // Completes with no value unless it is already completed.
    bool safeComplete() { return complete(std::nullopt); }

    // Runs `fn` when completed (at once when it already is).
    void onComplete(std::function<void()> fn) const
    {
        if (m_state->done)
            fn();
        else
            m_state->waiters.push_back(std::move(fn));
    }

    [[nodiscard]] const std::shared_ptr<State> &state() const { return m_state; }

private:
    std::shared_ptr<State> m_state;
};

// Awaits a one-shot completion for at most `timeout`: yields its value, or no value
// when the time passes first (or it completed without a value).
template<typename T>
class TimedWait
{
public:
    TimedWait(OneShot<T> shot, TimerSource &timers, QObject *context, Millis timeout)
        : m_shot(std::move(shot)), m_timers(&timers), m_context(context), m_timeout(timeout)
    {
    }

    bool await_ready() const noexcept { return m_shot.isCompleted(); }

    void await_suspend(std::coroutine_handle<> handle)
    {
        m_race = std::make_shared<Race>();
        auto race = m_race;
        // Weak: the waiter sits in the state's own list, and a completion that never
        // comes must not keep the state alive through it.
        std::weak_ptr<typename OneShot<T>::State> weakState = m_shot.state();
        m_shot.onComplete([race, weakState, handle] {
            if (race->resumed)
                return;
            race->resumed = true;
            if (const auto state = weakState.lock())
                race->result = state->value;
            handle.resume();
        });
        m_timers->singleShot(m_timeout, m_context, [race, handle] {
            if (race->resumed)
                return;
            race->resumed = true;
            race->timedOut = true;
            handle.resume();
        });
    }

    std::optional<T> await_resume()
    {
        if (!m_race)
            return m_shot.value();
        return std::move(m_race->result);
    }

private:
    struct Race
    {
        bool resumed = false;
        bool timedOut = false;
        std::optional<T> result;
    };
    OneShot<T> m_shot;
    TimerSource *m_timers;
    QPointer<QObject> m_context;
    Millis m_timeout;
    std::shared_ptr<Race> m_race;
};

// Awaits a one-shot completion without a time limit.
template<typename T>
class PlainWait
{
public:
    explicit PlainWait(OneShot<T> shot) : m_shot(std::move(shot)) {}
    bool await_ready() const noexcept { return m_shot.isCompleted(); }
    void await_suspend(std::coroutine_handle<> handle)
    {
        m_shot.onComplete([handle] { handle.resume(); });
    }
    std::optional<T> await_resume() { return m_shot.value(); }

private:
    OneShot<T> m_shot;
};

// A completion without a value: the connected, ready and shutdown signals.
using Signal = OneShot<bool>;

} // namespace quorvel::core
