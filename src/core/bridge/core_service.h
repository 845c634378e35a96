#pragma once
// Everything between the controller and the pipe: starts the core (as a child process
// or through the privileged helper), sends each request as one JSON message, matches
// replies to the waiting requests by id, hands events to the event manager and stops
// the core again.
#include "common/timer_source.h"
#include "core/bridge/core_event_manager.h"
#include "core/bridge/core_message.h"
#include "core/bridge/ipc_core_transport.h"

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QFuture>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <qcoro/qcorotask.h>
#include <stdexcept>

namespace quorvel::core {

// The core could not be started or did not connect.
class CoreStartError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The privileged helper as the core service uses it. Without one the client
// always starts the core itself.
class CoreHelperClient
{
public:
    virtual ~CoreHelperClient() = default;
    // True when the helper runs and answers with the expected core digest.
    virtual QCoro::Task<bool> checkIsAdmin() = 0;
    // True when the helper started the core with the pipe name.
    virtual QCoro::Task<bool> startCoreByHelper(QString pipeName) = 0;
    virtual QCoro::Task<void> stopCoreByHelper() = 0;
    // Returns once no request to the helper is on its way any more: those still
    // running after `grace` are cancelled. Nothing of them outlives the exit.
    virtual QCoro::Task<void> settle(Millis /*grace*/) { co_return; }
};

struct CoreServiceOptions
{
    QString pipeName;       // empty: the process's pipe name
    QString corePath;       // empty: QuorvelCore next to the client executable
    Millis connectWait{10'000};
    Millis defaultTimeout{180'000};
    Millis cleanupDelay{300};
    // Bounds of the waits that are otherwise open-ended: the connection after a start
    // and the disconnection after a shutdown.
    Millis startWait{15'000};
    Millis exitWait{5'000};
    // How long the exit lets requests to the helper that are still on their way
    // (the stop of a crash event that came during the exit) finish before they
    // are cancelled.
    Millis helperGrace{500};
    // Replies of at least this many characters are decoded in a background worker.
    qsizetype backgroundDecodeSize = 51'200;
};

[[nodiscard]] QString defaultCorePath();

class CoreService : public QObject
{
    Q_OBJECT
public:
    CoreService(CorelinkApi &api, CoreEventManager &events, CoreServiceOptions options = {},
                common::TimerSource &timers = common::QtTimerSource::instance(), QObject *parent = nullptr);
    // Calls still waiting end with no reply; they resume from the event loop once
    // this object is gone, never from inside the destructor.
    ~CoreService() override;

    void setHelper(CoreHelperClient *helper) { m_helper = helper; }
    // A core started by the helper connects from this process id.
    void expectHelperCore(qint64 pid) { m_transport.api().expectHelperPeerProcess(pid); }

    [[nodiscard]] Signal completer() const { return m_transport.connectedSignal(); }
    [[nodiscard]] bool isConnected() const { return m_transport.connectedSignal().isCompleted(); }

    // Starts the core and returns once it has connected. Throws CoreStartError when
    // the core cannot be started, exits before it connects or does not connect in time.
    QCoro::Task<void> start();
    // start(), then the empty text.
    QCoro::Task<QString> preload();

    // One request; no value when no reply comes within the time-out (default 180 s).
    QCoro::Task<std::optional<CoreReply>> invoke(ActionMethod method, std::optional<json> data,
                                                 std::optional<Millis> timeout = std::nullopt);
    // The entry of every controller call: waits at most connectWait for the connection
    // (no value and nothing sent when it does not come), then invoke().
    QCoro::Task<std::optional<CoreReply>> callInvoke(ActionMethod method, std::optional<json> data,
                                                     std::optional<Millis> timeout = std::nullopt);
    // The reply to one request on a connected core, awaited in the caller's own
    // coroutine: what callInvoke() does once connected, without a task and a
    // resumption of its own on every request. Made by request().
    class ReplyWait;
    // Sends the request now; the core must be connected (isConnected()).
    [[nodiscard]] ReplyWait request(ActionMethod method, const std::optional<json> &data,
                                    std::optional<Millis> timeout = std::nullopt);
    // Sends the text once the core is connected.
    void sendMessage(const QString &text);
    // A request whose reply nobody waits for; dropped when no connection comes
    // within the connection wait.
    void post(ActionMethod method, std::optional<json> data = std::nullopt);
    void handleResult(CoreReply result);

    QCoro::Task<bool> shutdown(bool waitForExit);
    QCoro::Task<bool> destroy();

    [[nodiscard]] IPCCoreTransport &transport() { return m_transport; }
    [[nodiscard]] std::size_t pendingCount() const { return m_pending.size(); }
    [[nodiscard]] bool hasProcess() const { return !m_process.isNull(); }
    [[nodiscard]] const CoreServiceOptions &options() const { return m_options; }

Q_SIGNALS:
    // After every incoming message has been routed or dropped (tests wait on it).
    void messageHandled();

private:
    // A reply is large (a profile's proxies); it is handed to its one waiter, not copied.
    using ReplyCompletion = common::Completion<std::shared_ptr<CoreReply>>;
    struct Pending
    {
        ReplyCompletion reply;
    };
    // Ordered by id: shutdown cancels the waits in that order. A request and its
    // clean-up keep their entry's place rather than its id (a map's places stay
    // valid until erased), so that retiring one needs no copy of the id and no
    // second search among the thousands alive in a busy stretch.
    using PendingMap = std::map<std::string, Pending, std::less<>>;
    struct Incoming
    {
        QByteArray bytes;
        std::optional<QFuture<CoreReply>> decoding;
    };
    // An answered (or timed-out) request's entry, kept until its clean-up sweep.
    struct Expiring
    {
        std::uint64_t sweep;
        PendingMap::iterator slot;
    };
    void initServer();
    void sendBytes(QByteArray utf8);
    // A request on its way: its entry (whose key is its id) and the completion its
    // reply settles.
    struct Request
    {
        PendingMap::iterator slot;
        ReplyCompletion entry;
    };
    // Registers the entry and sends the request (once connected).
    Request sendRequest(ActionMethod method, const std::optional<json> &data);
    // After the wait: retires the entry (if the service is still there) and hands
    // the reply over.
    static std::optional<CoreReply> finishRequest(const QPointer<CoreService> &self, Request request,
                                                  std::optional<std::shared_ptr<CoreReply>> reply);
    void retire(PendingMap::iterator slot);
    void startSweep();
    void sweep(std::uint64_t number);
    void onData(const QByteArray &payload);
    void drainIncoming();
    void sendCrashEvent(const QString &message);
    void clearCompleter();
    [[nodiscard]] std::string makeRequestId(ActionMethod method) const;
    QCoro::Task<void> startChild(Signal connected);

public:
    class ReplyWait
    {
    public:
        // Moved, never copied: a copy cost an allocation (the id) per request, and
        // GCC 12 copies an awaiter awaited as an lvalue, so it is awaited as
        // `co_await std::move(wait)`.
        ReplyWait(ReplyWait &&) noexcept = default;
        ReplyWait(const ReplyWait &) = delete;
        ReplyWait &operator=(const ReplyWait &) = delete;
        ReplyWait &operator=(ReplyWait &&) = delete;

        bool await_ready() const noexcept { return m_wait.await_ready(); }
        void await_suspend(std::coroutine_handle<> handle) { m_wait.await_suspend(handle); }
        std::optional<CoreReply> await_resume()
        {
            return finishRequest(m_service, std::move(m_request), m_wait.await_resume());
        }

    private:
        friend class CoreService;
        ReplyWait(CoreService *service, Request request, Millis timeout)
            : m_service(service), m_request(std::move(request)), m_wait(m_request.entry.wait(*service->m_timers, timeout))
        {
        }
        QPointer<CoreService> m_service;
        Request m_request;
        ReplyCompletion::Wait m_wait;
    };

private:

    CoreServiceOptions m_options;
    common::TimerSource *m_timers;
    CoreEventManager *m_events;
    IPCCoreTransport m_transport;
    CoreHelperClient *m_helper = nullptr;
    Signal m_shutdownWaiter;
    PendingMap m_pending;
    QPointer<QProcess> m_process;
    std::deque<Incoming> m_incoming;
    // Entries waiting for their sweep, oldest first. One timer serves them all,
    // firing every half clean-up delay while any wait: an entry lives between one
    // and one and a half delays after its wait ended (it used to be up to two,
    // which kept half again as many answered entries alive in a busy stretch).
    std::deque<Expiring> m_expiring;
    std::uint64_t m_sweepsStarted = 0;
    bool m_sweepRunning = false;
};

} // namespace quorvel::core
