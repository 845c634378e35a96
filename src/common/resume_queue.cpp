#include "common/resume_queue.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QTimerEvent>

#include <type_traits>

// GLib only ever turns Qt's loop on Unix-like systems; Windows has its own
// dispatcher and no dlsym.
#ifndef Q_OS_WIN
#include <dlfcn.h>
#endif

namespace quorvel::common::detail {

namespace {

// GLib's event-source interface, as far as the resume queue uses it. Qt's core
// library brings GLib into the process when its GLib dispatcher is built in, but
// the build has no GLib headers, so the few calls are looked up at run time and
// their stable C interface is declared here. Without them (a Qt built without
// GLib) the queue falls back to a zero-time timer.
extern "C" {
struct GlibMainContext;
struct GlibSourceRecord;
using GlibBoolean = int;
using GlibSourceFunc = GlibBoolean (*)(void *);
struct GlibSourceFuncs
{
    GlibBoolean (*prepare)(GlibSourceRecord *source, int *timeout);
    GlibBoolean (*check)(GlibSourceRecord *source);
    GlibBoolean (*dispatch)(GlibSourceRecord *source, GlibSourceFunc callback, void *data);
    void (*finalize)(GlibSourceRecord *source);
    GlibSourceFunc closureCallback;
    void (*closureMarshal)();
};
}

struct GlibApi
{
    GlibMainContext *(*refThreadDefault)() = nullptr;
    void (*unrefContext)(GlibMainContext *) = nullptr;
    GlibSourceRecord *(*newSource)(GlibSourceFuncs *, unsigned) = nullptr;
    void (*setCanRecurse)(GlibSourceRecord *, GlibBoolean) = nullptr;
    unsigned (*attach)(GlibSourceRecord *, GlibMainContext *) = nullptr;
    void (*destroy)(GlibSourceRecord *) = nullptr;
    void (*unrefSource)(GlibSourceRecord *) = nullptr;
    GlibBoolean (*iteration)(GlibMainContext *, GlibBoolean) = nullptr;
    bool complete = false;

    static const GlibApi &get()
    {
        static const GlibApi api = [] {
            GlibApi a;
            const auto find = [](auto &fn, const char *name) {
#ifndef Q_OS_WIN
                fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(::dlsym(RTLD_DEFAULT, name));
#else
                Q_UNUSED(name);
                fn = nullptr;
#endif
                return fn != nullptr;
            };
            a.complete = find(a.refThreadDefault, "g_main_context_ref_thread_default")
                         && find(a.unrefContext, "g_main_context_unref") && find(a.newSource, "g_source_new")
                         && find(a.setCanRecurse, "g_source_set_can_recurse") && find(a.attach, "g_source_attach")
                         && find(a.destroy, "g_source_destroy") && find(a.unrefSource, "g_source_unref")
                         && find(a.iteration, "g_main_context_iteration");
            return a;
        }();
        return api;
    }
};

// GLib only asks that a source record be at least as large as its own header
// (under 100 bytes on 64-bit systems); the queue keeps nothing in it.
constexpr unsigned kGlibSourceSize = 256;

// The queue the source of this thread serves. A source only ever runs on the
// thread that turns its context, which is the queue's own thread; another thread
// turning that context by mistake finds none here and runs nothing.
thread_local ResumeQueue *resumeQueueOfThisThread = nullptr;

GlibBoolean resumeSourcePrepare(GlibSourceRecord *, int *timeout)
{
    *timeout = -1;
    return resumeQueueOfThisThread && resumeQueueOfThisThread->hasDue() ? 1 : 0;
}

GlibBoolean resumeSourceCheck(GlibSourceRecord *)
{
    return resumeQueueOfThisThread && resumeQueueOfThisThread->hasDue() ? 1 : 0;
}

GlibBoolean resumeSourceDispatch(GlibSourceRecord *, GlibSourceFunc, void *)
{
    if (resumeQueueOfThisThread)
        resumeQueueOfThisThread->drainFromSource();
    return 1; // stays attached
}

GlibSourceFuncs resumeSourceFuncs{resumeSourcePrepare, resumeSourceCheck, resumeSourceDispatch, nullptr, nullptr, nullptr};

} // namespace

// The queue's source in one GLib context (the thread's default context, which is
// the one Qt's GLib dispatcher turns on that thread).
struct ResumeQueue::GlibSource
{
    GlibMainContext *context = nullptr;
    GlibSourceRecord *source = nullptr;

    static std::unique_ptr<GlibSource> attach()
    {
        const GlibApi &api = GlibApi::get();
        if (!api.complete)
            return nullptr;
        auto made = std::make_unique<GlibSource>();
        // Held, so that the context stays the same object while the source is in it.
        made->context = api.refThreadDefault();
        made->source = api.newSource(&resumeSourceFuncs, kGlibSourceSize);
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
        const GlibApi &api = GlibApi::get();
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
    const GlibApi &api = GlibApi::get();
    if (!api.complete)
        return false;
    GlibMainContext *context = api.refThreadDefault();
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
    // Set by the QT_NO_GLIB environment variable, or by a Qt built without GLib.
    if (dispatcher->inherits("QEventDispatcherGlib")) {
        resumeQueueOfThisThread = this;
        m_source = GlibSource::attach();
    }
    return m_source != nullptr;
}

} // namespace quorvel::common::detail
