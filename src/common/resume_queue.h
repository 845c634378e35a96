#pragma once
// The resumptions due on one thread (see completion.h for the rule they serve).

#include <QObject>
#include <QPointer>
#include <atomic>
#include <coroutine>
#include <deque>
#include <memory>
#include <mutex>

class QAbstractEventDispatcher;
class QCoreApplication;
class QTimerEvent;

namespace quorvel::common {

namespace detail {

// The resumptions due on one thread, run in the order they became due, always from
// the thread's loop and never on the stack of whoever settled the wait.
//
// Under Qt's GLib dispatcher (the usual one on Linux) they are an event source of
// their own in the thread's GLib context: ready whenever something is due, so any
// loop that turns that context runs them, Qt's own and also one that a native
// dialog turns without Qt (GTK's file dialogs do). Settling a wait then costs no
// timer: a zero-time Qt timer started and stopped per request used to be a
// sizeable part of a request's round trip to the core (an allocation and a timer
// list update each way). Without GLib a zero-time timer of the thread, armed while
// anything is due, does the same job.
//
// The loop also runs what is due just before it would block (the dispatcher's
// aboutToBlock), which is where it goes straight after the handler that settled a
// wait, so a reply's resumption costs no turn of the loop of its own (a poll and a
// pass over every event source).
//
// A settle from another thread posts an event to the waiting thread instead, which
// also wakes its loop.
class ResumeQueue final : public QObject
{
public:
    ~ResumeQueue() override;

    // The queue of the calling thread, made on first use; it lives as long as the
    // thread does.
    static const std::shared_ptr<ResumeQueue> &current()
    {
        thread_local const std::shared_ptr<ResumeQueue> queue(new ResumeQueue, [](ResumeQueue *q) { delete q; });
        return queue;
    }

    // May be called from any thread; `keep` stays alive until `handle` has run.
    void push(std::coroutine_handle<> handle, std::shared_ptr<void> keep);

    // Runs what is due now, as the loop would (for code that turns the loop by
    // hand, e.g. through posted events only). The queue's own thread only.
    void runDue() { drain(); }

    // True while anything is due (read by the GLib source on every turn).
    [[nodiscard]] bool hasDue() const { return m_dueCount.load(std::memory_order_acquire) != 0; }

    // What serves the queue on this thread now: "glib" (a source of its own in
    // the thread's GLib context) or "timer" (a zero-time Qt timer). Its own thread only.
    [[nodiscard]] const char *servedBy();

    // The GLib source's dispatch.
    void drainFromSource() { drain(); }

protected:
    void timerEvent(QTimerEvent *) override { drain(); }
    bool event(QEvent *event) override;

private:
    struct Entry
    {
        std::coroutine_handle<> handle;
        std::shared_ptr<void> keep;
    };
    struct GlibSource;

    ResumeQueue();

    void drain();
    // The dispatcher's aboutToBlock: the loop has finished its handlers and would wait.
    void drainBeforeBlocking();
    void scheduleLocked(bool ownThread);
    // Its own thread only: follows the thread's dispatcher (a new application
    // object brings a new one) and says whether the GLib source serves it.
    bool followDispatcher();

    std::mutex m_mutex;
    std::deque<Entry> m_due;
    std::atomic<std::size_t> m_dueCount{0};
    QPointer<QAbstractEventDispatcher> m_dispatcher;
    // Set while the GLib source is attached to the context of m_dispatcher.
    std::unique_ptr<GlibSource> m_source;
    // The timer's state, without GLib.
    bool m_scheduled = false;
    const QCoreApplication *m_scheduledUnder = nullptr;
    int m_timer = 0;
};

// One turn of the calling thread's GLib context, as a loop that is not Qt's turns
// it (a native dialog's): Qt's aboutToBlock is not emitted. False without GLib.
// For tests.
bool turnGlibContextOnce(bool mayBlock);

} // namespace detail

} // namespace quorvel::common
