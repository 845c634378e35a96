#pragma once
// The one way coroutines wait for something in this client: a one-shot completion
// and the awaitable waits on it.
//
// The rule: a coroutine that suspended on a wait is always resumed from the event
// loop of the thread on which it began waiting, never from inside complete(), a
// timer callback or a destructor. Whoever completes therefore never runs the
// waiter's code on its own stack (no re-entry into a half-updated object), and a
// destructor that completes its pending waits only schedules their resumption.
// A wait on a completion that is already done does not suspend at all.
// Waits of one thread are resumed in the order they were settled.
//
// A wait may be bounded by a time-out (through a TimerSource) and tied to a context
// object; it then yields no value when the time passes first or when the context is
// destroyed first, so a caller never hangs on a wait whose owner is gone.
//
// Completions and their waits belong to one thread (the one that waits); a
// completion settled on another thread still resumes its waiters on theirs.
#include "common/resume_queue.h"
#include "common/timer_source.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimerEvent>
#include <chrono>
#include <coroutine>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace quorvel::common {

// Runs the resumptions due on the calling thread now (see ResumeQueue::runDue).
inline void runDueResumptions()
{
    detail::ResumeQueue::current()->runDue();
}

template<typename T>
class Completion
{
    struct Race;
    // Whoever hears of the completion, in the order they came: a waiting coroutine
    // (its race, held weakly: the wait may end first) or a plain callback.
    struct Listener
    {
        std::weak_ptr<Race> race;
        std::function<void()> callback;
    };
    struct State
    {
        bool done = false;
        std::optional<T> value;
        // Most completions have one listener, a request's reply its one waiter: it
        // is kept here, so that it costs no list of its own.
        std::optional<Listener> first;
        std::vector<Listener> more;

        void add(Listener listener)
        {
            if (!first && more.empty())
                first.emplace(std::move(listener));
            else
                more.push_back(std::move(listener));
        }
    };

public:
    class Wait;

    Completion() : m_state(std::make_shared<State>()) {}

    [[nodiscard]] bool isCompleted() const { return m_state->done; }
    [[nodiscard]] const std::optional<T> &value() const { return m_state->value; }

    // The first call wins; later ones return false and change nothing. Callbacks
    // run now, in order; waiting coroutines are resumed later (see the rule above).
    bool complete(std::optional<T> value)
    {
        if (m_state->done)
            return false;
        // Held here: a listener may destroy this completion object.
        const std::shared_ptr<State> state = m_state;
        state->done = true;
        state->value = std::move(value);
        std::optional<Listener> first = std::exchange(state->first, std::nullopt);
        std::vector<Listener> more = std::exchange(state->more, {});
        if (first)
            notify(*state, *first);
        for (auto &listener : more)
            notify(*state, listener);
        return true;
    }
    // Completes without a value unless already completed.
    bool cancel() { return complete(std::nullopt); }

    // Plain callback (not a coroutine): runs inside complete(), or at once when done.
    void onComplete(std::function<void()> callback) const
    {
        if (m_state->done)
            callback();
        else
            m_state->add(Listener{{}, std::move(callback)});
    }

    // Yields the value; none when completed without one or when `context` (if
    // given) is destroyed first.
    [[nodiscard]] Wait wait(QObject *context = nullptr) const { return Wait(*this, nullptr, {}, context); }
    // As wait(), and none once `timeout` has passed on `timers`.
    [[nodiscard]] Wait wait(TimerSource &timers, std::chrono::milliseconds timeout, QObject *context = nullptr) const
    {
        return Wait(*this, &timers, timeout, context);
    }

    [[nodiscard]] bool sameAs(const Completion &other) const { return m_state == other.m_state; }

    class Wait
    {
    public:
        Wait(Completion completion, TimerSource *timers, std::chrono::milliseconds timeout, QObject *context)
            : m_completion(std::move(completion)), m_timers(timers), m_timeout(timeout), m_context(context),
              m_hasContext(context != nullptr)
        {
        }

        bool await_ready() const noexcept { return m_completion.isCompleted() || (m_hasContext && !m_context); }

        void await_suspend(std::coroutine_handle<> handle)
        {
            auto race = std::make_shared<Race>();
            m_race = race;
            race->handle = handle;
            race->queue = detail::ResumeQueue::current();
            race->timers = m_timers;
            const std::weak_ptr<Race> weak = race;
            // Not done (await_ready said so): the race is settled by complete().
            m_completion.m_state->add(Listener{weak, {}});
            if (m_timers) {
                race->timer = m_timers->startSingleShot(m_timeout, [weak] {
                    if (const auto r = weak.lock()) {
                        r->timer = 0;
                        settle(r, std::nullopt);
                    }
                });
            }
            if (m_hasContext) {
                race->contextGone = QObject::connect(m_context.data(), &QObject::destroyed, [weak] {
                    if (const auto r = weak.lock())
                        settle(r, std::nullopt);
                });
            }
        }

        std::optional<T> await_resume()
        {
            if (!m_race)
                return m_hasContext && !m_context && !m_completion.isCompleted() ? std::nullopt : m_completion.value();
            return std::move(m_race->result);
        }

    private:
        Completion m_completion;
        TimerSource *m_timers;
        std::chrono::milliseconds m_timeout;
        QPointer<QObject> m_context;
        bool m_hasContext;
        std::shared_ptr<Race> m_race;
    };

private:
    // One wait's outcome: the completion, its time-out or its context, whichever
    // comes first.
    struct Race
    {
        bool settled = false;
        std::optional<T> result;
        std::coroutine_handle<> handle;
        // The waiting thread's; a settle after that thread has ended resumes nothing.
        std::weak_ptr<detail::ResumeQueue> queue;
        TimerSource *timers = nullptr;
        TimerSource::TimerId timer = 0;
        QMetaObject::Connection contextGone;
    };

    static void settle(const std::shared_ptr<Race> &race, std::optional<T> result)
    {
        if (race->settled)
            return;
        race->settled = true;
        race->result = std::move(result);
        if (race->timer && race->timers)
            race->timers->cancel(std::exchange(race->timer, 0));
        QObject::disconnect(race->contextGone);
        // The race stays alive in the queue until the coroutine has run.
        if (const auto queue = race->queue.lock())
            queue->push(race->handle, race);
    }

    static void notify(const State &state, Listener &listener)
    {
        if (listener.callback) {
            listener.callback();
        } else if (const auto race = listener.race.lock()) {
            settle(race, state.value);
        }
    }

    std::shared_ptr<State> m_state;
};

// A pause of `delay` on `timers`, resumed like every other wait.
[[nodiscard]] inline Completion<bool>::Wait sleepFor(TimerSource &timers, std::chrono::milliseconds delay)
{
    Completion<bool> elapsed;
    timers.startSingleShot(delay, [elapsed]() mutable { elapsed.complete(true); });
    return elapsed.wait();
}

} // namespace quorvel::common
