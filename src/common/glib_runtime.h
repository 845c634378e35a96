#pragma once
// GLib's event-source interface, as far as this client uses it: the resume queue's
// source and the pipe's readable source. Qt's core library brings GLib into the
// process when its GLib dispatcher is built in, but the build has no GLib headers,
// so the few calls are looked up at run time and their stable C interface is
// declared here. Without them (a Qt built without GLib, or Windows) the callers
// keep to Qt's own means.
//
// Header only: the pipe's framing library (shared with the stand-in core) uses it
// without linking the rest of the common services.
#include <QAbstractEventDispatcher>
#include <QThread>
#include <QtGlobal>

#include <type_traits>

// GLib only ever turns Qt's loop on Unix-like systems; Windows has its own
// dispatcher and no dlsym.
#ifndef Q_OS_WIN
#include <dlfcn.h>
#endif

namespace quorvel::common::glib {

extern "C" {
struct MainContext;
struct SourceRecord;
using Boolean = int;
using SourceFunc = Boolean (*)(void *);
using DestroyNotify = void (*)(void *);
struct SourceFuncs
{
    Boolean (*prepare)(SourceRecord *source, int *timeout);
    Boolean (*check)(SourceRecord *source);
    Boolean (*dispatch)(SourceRecord *source, SourceFunc callback, void *data);
    void (*finalize)(SourceRecord *source);
    SourceFunc closureCallback;
    void (*closureMarshal)();
};
}

// GIOCondition's bits as poll(2) reports them.
inline constexpr unsigned kConditionIn = 1;
inline constexpr unsigned kConditionErr = 8;
inline constexpr unsigned kConditionHup = 16;

// GLib only asks that a source record be at least as large as its own header
// (under 100 bytes on 64-bit systems); the callers keep nothing in it.
inline constexpr unsigned kSourceRecordSize = 256;

struct Api
{
    MainContext *(*refThreadDefault)() = nullptr;
    void (*unrefContext)(MainContext *) = nullptr;
    SourceRecord *(*newSource)(SourceFuncs *, unsigned) = nullptr;
    void (*setCanRecurse)(SourceRecord *, Boolean) = nullptr;
    void (*setCallback)(SourceRecord *, SourceFunc, void *, DestroyNotify) = nullptr;
    void *(*addUnixFd)(SourceRecord *, int, unsigned) = nullptr;
    unsigned (*attach)(SourceRecord *, MainContext *) = nullptr;
    void (*destroy)(SourceRecord *) = nullptr;
    void (*unrefSource)(SourceRecord *) = nullptr;
    Boolean (*iteration)(MainContext *, Boolean) = nullptr;
    bool complete = false;

    static const Api &get()
    {
        static const Api api = [] {
            Api a;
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
                         && find(a.setCanRecurse, "g_source_set_can_recurse")
                         && find(a.setCallback, "g_source_set_callback") && find(a.addUnixFd, "g_source_add_unix_fd")
                         && find(a.attach, "g_source_attach") && find(a.destroy, "g_source_destroy")
                         && find(a.unrefSource, "g_source_unref") && find(a.iteration, "g_main_context_iteration");
            return a;
        }();
        return api;
    }
};

// True when Qt's GLib dispatcher turns the calling thread's loop (not so under
// QT_NO_GLIB, or with a Qt built without GLib) and the calls were found: a source
// attached to the thread's default context is then served by that loop.
inline bool drivesCurrentThread()
{
    const auto *dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread());
    return dispatcher && dispatcher->inherits("QEventDispatcherGlib") && Api::get().complete;
}

} // namespace quorvel::common::glib
