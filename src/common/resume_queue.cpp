#include "common/resume_queue.h"

#include "common/glib_runtime.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QTimerEvent>

namespace quorvel::common::detail {

namespace {

// The queue the source of this thread serves. A source only ever runs on the
// thread that turns its context, which is the queue's own thread; another thread
// turning that context by mistake finds none here and runs nothing.
thread_local ResumeQueue *resumeQueueOfThisThread = nullptr;

glib::Boolean resumeSourcePrepare(glib::SourceRecord *, int *timeout)
{
    *timeout = -1;
    return resumeQueueOfThisThread && resumeQueueOfThisThread->hasDue() ? 1 : 0;
}

glib::Boolean resumeSourceCheck(glib::SourceRecord *)
{
    return resumeQueueOfThisThread && resumeQueueOfThisThread->hasDue() ? 1 : 0;
}

glib::Boolean resumeSourceDispatch(glib::SourceRecord *, glib::SourceFunc, void *)
{
    if (resumeQueueOfThisThread)
        resumeQueueOfThisThread->drainFromSource();
    return 1; // stays attached
}

glib::SourceFuncs resumeSourceFuncs{resumeSourcePrepare, resumeSourceCheck, resumeSourceDispatch, nullptr, nullptr, nullptr};

} // namespace

// The queue's source in one GLib context (the thread's default context, which is
// the one Qt's GLib dispatcher turns on that thread).
struct ResumeQueue::GlibSource
{
    glib::MainContext *context = nullptr;
    glib::SourceRecord *source = nullptr;

    static std::unique_ptr<GlibSource> attach()
    {
        const glib::Api &api = glib::Api::get();
        if (!api.complete)
            return nullptr;
        auto made = std::make_unique<GlibSource>();
        // Held, so that the context stays the same object while the source is in it.
        made->context = api.refThreadDefault();
        made->source = api.newSource(&resumeSourceFuncs, glib::kSourceRecordSize);
        if (!made->context || !made->source)
            return nullptr;
        // A resumption may turn a loop of its own (a dialog, a blocking wait): the
        // waits settled inside it must still be run by that loop.
        api.setCanRecurse(made->source, 1);
        api.attach(made->source, made->context);
        return made;
    }
    ~GlibSource()
    {
        const glib::Api &api = glib::Api::get();
        if (source) {
            api.destroy(source);
            api.unrefSource(source);
        }
        if (context)
            api.unrefContext(context);
    }
};

bool turnGlibContextOnce(bool mayBlock)
{
    const glib::Api &api = glib::Api::get();
    if (!api.complete)
        return false;
    glib::MainContext *context = api.refThreadDefault();
    const bool dispatched = api.iteration(context, mayBlock ? 1 : 0) != 0;
    api.unrefContext(context);
    return dispatched;
}

ResumeQueue::ResumeQueue() = default;

ResumeQueue::~ResumeQueue()
{
    // Nothing is resumed once the queue is gone: its source leaves the context first.
    m_source.reset();
    if (resumeQueueOfThisThread == this)
        resumeQueueOfThisThread = nullptr;
}

void ResumeQueue::push(std::coroutine_handle<> handle, std::shared_ptr<void> keep)
{
    const bool ownThread = QThread::currentThread() == thread();
    const std::lock_guard lock(m_mutex);
    m_due.push_back(Entry{handle, std::move(keep)});
    m_dueCount.store(m_due.size(), std::memory_order_release);
    scheduleLocked(ownThread);
}

const char *ResumeQueue::servedBy()
{
    return followDispatcher() ? "glib" : "timer";
}

bool ResumeQueue::event(QEvent *event)
{
    if (event->type() != QEvent::User)
        return QObject::event(event);
    drain();
    return true;
}

void ResumeQueue::drainBeforeBlocking()
{
    if (hasDue())
        drain();
}

void ResumeQueue::drain()
{
    std::size_t budget = 0;
    {
        const std::lock_guard lock(m_mutex);
        // Qt does not fire a timer again while its event runs, so a resumption
        // that turns a loop of its own (a dialog, a blocking wait) would never
        // see the waits settled inside it: a fresh timer serves those.
        if (m_timer != 0 && m_scheduledUnder == QCoreApplication::instance())
            killTimer(m_timer);
        m_timer = 0;
        m_scheduled = false;
        budget = m_due.size();
    }
    // Only what was due when the loop came here: waits settled meanwhile run on
    // its next turn, so a chain of resumptions cannot hold the loop.
    for (; budget > 0; --budget) {
        Entry entry;
        {
            const std::lock_guard lock(m_mutex);
            if (m_due.empty())
                break;
            entry = std::move(m_due.front());
            m_due.pop_front();
            m_dueCount.store(m_due.size(), std::memory_order_release);
            // Armed before resuming, for a loop started inside the resumption.
            if (!m_due.empty())
                scheduleLocked(true);
        }
        entry.handle.resume();
    }
}

void ResumeQueue::scheduleLocked(bool ownThread)
{
    auto *app = QCoreApplication::instance();
    if (ownThread && app && followDispatcher())
        return; // the source sees the queue on the loop's next turn
    // What was scheduled under an application object that has gone since
    // never comes (its timer went with it; the id may be someone else's now).
    if (m_scheduled && m_scheduledUnder == app)
        return;
    m_scheduled = true;
    m_scheduledUnder = app;
    m_timer = 0;
    if (app && ownThread)
        m_timer = startTimer(0, Qt::PreciseTimer);
    if (m_timer == 0)
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
}

bool ResumeQueue::followDispatcher()
{
    auto *dispatcher = QAbstractEventDispatcher::instance();
    if (dispatcher == m_dispatcher)
        return m_source != nullptr;
    // A dispatcher that goes (with its application) takes the connection with it.
    m_dispatcher = dispatcher;
    m_source.reset();
    if (!dispatcher)
        return false;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &ResumeQueue::drainBeforeBlocking,
                     Qt::DirectConnection);
    // Not so under QT_NO_GLIB, or with a Qt built without GLib.
    if (glib::drivesCurrentThread()) {
        resumeQueueOfThisThread = this;
        m_source = GlibSource::attach();
    }
    return m_source != nullptr;
}

} // namespace quorvel::common::detail
