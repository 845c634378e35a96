#include "core/bridge/core_service.h"

#include "common/common_print.h"
#include "core/bridge/local_pipe_server.h"

#include "common/worker_task.h"

#include <QCoreApplication>
#include <QDir>
#include <QFutureWatcher>
#include <QRandomGenerator>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <iterator>
#include <tuple>

namespace quorvel::core {

namespace {
// Forgets a core process without blocking the UI thread: a running one is killed
// and deleted once it has been reaped.
void discardProcess(QProcess *process)
{
    process->disconnect();
    if (process->state() != QProcess::NotRunning) {
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        process->kill();
    } else {
        process->deleteLater();
    }
}

// The whole reading of one message: strict JSON, then the protocol's shape.
CoreReply readMessage(const QByteArray &bytes)
{
    return readCoreMessage(bytes);
}

QString seconds(Millis ms)
{
    return QString::number(static_cast<double>(ms.count()) / 1000.0, 'g', 6);
}
} // namespace

QString defaultCorePath()
{
#ifdef Q_OS_WIN
    const QString file = QStringLiteral("QuorvelCore.exe");
#else
    const QString file = QStringLiteral("QuorvelCore");
#endif
    return QDir(QCoreApplication::applicationDirPath()).filePath(file);
}

CoreService::CoreService(CorelinkApi &api, CoreEventManager &events, CoreServiceOptions options, common::TimerSource &timers,
                         QObject *parent)
    : QObject(parent),
      m_options(std::move(options)),
      m_timers(&timers),
      m_events(&events),
      m_transport(m_options.pipeName.isEmpty() ? corePipeName() : m_options.pipeName, api)
{
    if (m_options.corePath.isEmpty())
        m_options.corePath = defaultCorePath();
    initServer();
}

CoreService::~CoreService()
{
    m_transport.setDataListener(nullptr);
    m_transport.setDisconnectCallback(nullptr);
    // Only schedules the resumption of the waiting calls (see Completion); their
    // coroutines check that this object is gone before touching it.
    // The clean-up sweep is left to fire: it holds only a guarded pointer, and
    // the timer source may already be gone when this is destroyed late at exit.
    for (auto &[id, entry] : m_pending)
        entry.reply.cancel();
    m_pending.clear();
    m_shutdownWaiter.cancel();
    if (m_process) {
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(2000);
    }
}

void CoreService::initServer()
{
    m_transport.setDisconnectCallback([this] {
        sendCrashEvent(QStringLiteral("core done"));
        m_shutdownWaiter.complete(true);
    });
    m_transport.setDataListener([this](const QByteArray &payload) { onData(payload); });
    try {
        m_transport.init();
    } catch (const std::exception &) {
        // Already logged by the transport; without a server every call ends at its
        // connection wait.
    }
}

void CoreService::sendCrashEvent(const QString &message)
{
    m_events->sendEvent(CoreEventMessage{CoreEventType::crash, json(message.toStdString())});
}

void CoreService::onData(const QByteArray &payload)
{
    Incoming incoming{payload, std::nullopt};
    if (payload.size() >= m_options.backgroundDecodeSize) {
        // Large replies are parsed and read entirely off the UI thread.
        QFuture<CoreReply> decoding = common::runInWorker([bytes = payload] { return readMessage(bytes); });
        // Finished whether it holds a reply or the reader's exception.
        auto *watcher = new QFutureWatcher<CoreReply>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
            watcher->deleteLater();
            drainIncoming();
        });
        watcher->setFuture(decoding);
        incoming.decoding = std::move(decoding);
    }
    m_incoming.push_back(std::move(incoming));
    drainIncoming();
}

void CoreService::drainIncoming()
{
    // Messages are routed in arrival order even when a large one is read off the
    // UI thread.
    while (!m_incoming.empty()) {
        Incoming &head = m_incoming.front();
        if (head.decoding && !head.decoding->isFinished())
            return;
        std::optional<CoreReply> reply;
        try {
            reply = head.decoding ? head.decoding->takeResult() : readMessage(head.bytes);
        } catch (const std::exception &error) {
            common::commonPrint().log(
                QStringLiteral("Failed to parse transport data: %1").arg(QString::fromUtf8(error.what())),
                models::LogLevel::error);
        }
        m_incoming.pop_front();
        if (reply)
            handleResult(std::move(*reply));
        Q_EMIT messageHandled();
    }
}

void CoreService::handleResult(CoreReply result)
{
    if (models::ActionResultExt::isEvent(result)) {
        try {
            m_events->sendEvent(readEvent(result.data));
        } catch (const std::exception &error) {
            common::commonPrint().log(QStringLiteral("Failed to parse transport data: %1").arg(QString::fromUtf8(error.what())), models::LogLevel::error);
        }
        return;
    }
    if (!result.id)
        return;
    // Our ids are short ASCII: looked up without making a text of their own.
    const QString &id = *result.id;
    char ascii[64];
    std::string converted;
    std::string_view key;
    if (id.size() <= qsizetype(sizeof ascii)
        && std::all_of(id.begin(), id.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        std::transform(id.begin(), id.end(), ascii, [](QChar c) { return static_cast<char>(c.unicode()); });
        key = std::string_view(ascii, static_cast<std::size_t>(id.size()));
    } else {
        converted = id.toStdString();
        key = converted;
    }
    const auto it = m_pending.find(key);
    if (it != m_pending.end()) // a second reply with the same id changes nothing
        it->second.reply.complete(std::make_shared<CoreReply>(std::move(result)));
}

std::string CoreService::makeRequestId(ActionMethod method) const
{
    // The form of Utils::id() (microseconds, then eight letters), made without the
    // round trip through UTF-16 that cost several allocations per request.
    const std::string_view name = models::enumJson(method);
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    char digits[24];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), micros);
    std::string id;
    id.reserve(name.size() + 1 + static_cast<std::size_t>(written.ptr - digits) + 8);
    id.append(name.data(), name.size());
    id += '#';
    id.append(digits, written.ptr);
    // Eight letters from one draw of the shared generator (26^8 is far below 2^64),
    // which takes its lock once rather than once per letter.
    quint64 bits = QRandomGenerator::global()->generate64();
    for (int i = 0; i < 8; ++i) {
        id += static_cast<char>('a' + bits % 26);
        bits /= 26;
    }
    return id;
}

void CoreService::sendMessage(const QString &text)
{
    sendBytes(text.toUtf8());
}

void CoreService::sendBytes(QByteArray utf8)
{
    Signal connected = m_transport.connectedSignal();
    if (connected.isCompleted()) {
        m_transport.send(utf8);
        return;
    }
    QPointer<CoreService> self(this);
    connected.onComplete([self, utf8 = std::move(utf8)] {
        if (self)
            self->m_transport.send(utf8);
    });
}

void CoreService::post(ActionMethod method, std::optional<json> data)
{
    const QByteArray text = encodeRequest(method, data.value_or(json()), makeRequestId(method));
    Signal connected = m_transport.connectedSignal();
    if (connected.isCompleted()) {
        m_transport.send(text);
        return;
    }
    auto expired = std::make_shared<bool>(false);
    m_timers->startSingleShot(m_options.connectWait, [expired] { *expired = true; });
    QPointer<CoreService> self(this);
    connected.onComplete([self, expired, text] {
        if (self && !*expired)
            self->m_transport.send(text);
    });
}

CoreService::Request CoreService::sendRequest(ActionMethod method, const std::optional<json> &data)
{
    // An id already waiting (the same microsecond and the same eight letters) is
    // never shared: each entry has one request and one clean-up.
    std::string id = makeRequestId(method);
    auto [slot, fresh] = m_pending.try_emplace(std::move(id));
    while (!fresh)
        std::tie(slot, fresh) = m_pending.try_emplace(makeRequestId(method));
    sendBytes(encodeRequest(method, data ? *data : json(), slot->first));
    return Request{slot, slot->second.reply};
}

std::optional<CoreReply> CoreService::finishRequest(const QPointer<CoreService> &self, Request request,
                                                    std::optional<std::shared_ptr<CoreReply>> reply)
{
    // The entry outlives the wait by the clean-up delay, so that a slightly late (or
    // repeated) reply completes a stale entry instead of being taken for someone
    // else's.
    if (self)
        self->retire(request.slot);
    if (!reply || !*reply)
        return std::nullopt;
    // The one waiter of this entry takes the reply; no copy of a large answer.
    return std::move(**reply);
}

CoreService::ReplyWait CoreService::request(ActionMethod method, const std::optional<json> &data, std::optional<Millis> timeout)
{
    // Not tied to this object: its destructor cancels every entry, which ends the
    // wait as a vanished context would, without a connection made per request.
    return ReplyWait(this, sendRequest(method, data), timeout.value_or(m_options.defaultTimeout));
}

QCoro::Task<std::optional<CoreReply>> CoreService::invoke(ActionMethod method, std::optional<json> data,
                                                          std::optional<Millis> timeout)
{
    auto replyWait = request(method, data, timeout);
    co_return co_await std::move(replyWait);
}

void CoreService::retire(PendingMap::iterator slot)
{
    // A timer per answered request made every request start, and later serve, one
    // deadline more; retired entries share one running sweep instead. Sweeps run
    // every half delay while entries wait, so an entry goes between one and one and
    // a half delays after its wait ended: one retired as a sweep starts is taken
    // by the next one, any other by the one after.
    std::uint64_t due = m_sweepsStarted + 2;
    if (!m_sweepRunning) {
        startSweep();
        due = m_sweepsStarted + 1;
    }
    m_expiring.push_back(Expiring{due, slot});
}

void CoreService::startSweep()
{
    m_sweepRunning = true;
    QPointer<CoreService> self(this);
    const std::uint64_t number = ++m_sweepsStarted;
    // Rounded up: two sweeps never take less than the delay.
    const Millis interval = (m_options.cleanupDelay + Millis(1)) / 2;
    // Left to fire after this object has gone: it holds only a guarded pointer, and
    // the timer source may already be gone when this is destroyed late at exit.
    m_timers->startSingleShot(interval, [self, number] {
        if (self)
            self->sweep(number);
    });
}

void CoreService::sweep(std::uint64_t number)
{
    m_sweepRunning = false;
    while (!m_expiring.empty() && m_expiring.front().sweep <= number) {
        const Expiring gone = m_expiring.front();
        m_expiring.pop_front();
        // Cancelled before it goes: a wait still on it (none, normally) ends.
        ReplyCompletion reply = gone.slot->second.reply;
        reply.cancel();
        m_pending.erase(gone.slot);
    }
    // What was retired since has waited less than the delay. The next sweep starts
    // now, so an entry retired from here on waits for the one after it.
    if (!m_expiring.empty())
        startSweep();
}

QCoro::Task<std::optional<CoreReply>> CoreService::callInvoke(ActionMethod method, std::optional<json> data,
                                                              std::optional<Millis> timeout)
{
    QPointer<CoreService> self(this);
    const Millis connectWait = m_options.connectWait;
    auto connectionWait = m_transport.connectedSignal().wait(*m_timers, connectWait, this);
    const auto connected = co_await connectionWait;
    if (!connected || !self) {
        common::commonPrint().log(QStringLiteral("Invoke pre %1 timeout TimeoutException after %2 s: no core connection")
                                      .arg(QString::fromStdString(methodName(method)), seconds(connectWait)),
                                  models::LogLevel::error);
        co_return std::nullopt;
    }
    // invoke()'s steps in this coroutine rather than one more awaited: every level
    // of the chain costs a frame and a resumption on each request.
    auto replyWait = request(method, data, timeout);
    co_return co_await std::move(replyWait);
}

namespace {
[[noreturn]] void throwServiceGone()
{
    throw CoreStartError("The core service ended before the core connected");
}
} // namespace

// Every coroutine below may outlive its service (a wait tied to it then ends
// without a value); after each wait it checks `self` before touching a member.
QCoro::Task<void> CoreService::start()
{
    QPointer<CoreService> self(this);
    if (m_process) {
        auto previousStopped = shutdown(false);
        co_await previousStopped;
        if (!self)
            throwServiceGone();
    }
    bool admin = false;
    if (m_helper) {
        auto adminCheck = m_helper->checkIsAdmin();
        admin = co_await adminCheck;
        if (!self)
            throwServiceGone();
    }
    if (admin) {
        // The helper does not tell the started core's process id: the pipe takes the
        // connection of a core that runs as the administrator (or from the core's file).
        m_transport.api().clearExpectedPeers();
        m_transport.api().expectHelperPeer(m_options.corePath);
        auto helperStart = m_helper->startCoreByHelper(m_transport.pipeName());
        const bool started = co_await helperStart;
        if (!self)
            throwServiceGone();
        if (started) {
            const Millis startWait = m_options.startWait;
            auto connectionWait = m_transport.connectedSignal().wait(*m_timers, startWait, this);
            const auto connected = co_await connectionWait;
            if (!connected)
                throw CoreStartError(QStringLiteral("The core started by the helper did not connect within %1 s")
                                         .arg(seconds(startWait))
                                         .toStdString());
            co_return;
        }
    }
    auto childStart = startChild(m_transport.connectedSignal());
    co_await childStart;
}

QCoro::Task<void> CoreService::startChild(Signal connected)
{
    QPointer<CoreService> self(this);
    auto *process = new QProcess(this);
    process->setProgram(m_options.corePath);
    process->setArguments({m_transport.pipeName()});
    process->setStandardOutputFile(QProcess::nullDevice());
    common::Completion<QString> outcome;
    auto failedToStart = std::make_shared<bool>(false);
    connect(process, &QProcess::readyReadStandardError, process, [process] {
        const QString text = QString::fromUtf8(process->readAllStandardError());
        if (!text.isEmpty())
            common::commonPrint().log(text, models::LogLevel::warning);
    });
    connect(process, &QProcess::errorOccurred, process, [process, outcome, failedToStart](QProcess::ProcessError error) mutable {
        if (error == QProcess::FailedToStart && !outcome.isCompleted()) {
            *failedToStart = true;
            outcome.complete(process->errorString());
        }
    });
    connect(process, &QProcess::finished, process, [outcome](int code, QProcess::ExitStatus status) mutable {
        outcome.complete(status == QProcess::CrashExit
                             ? QStringLiteral("The core crashed before it connected")
                             : QStringLiteral("The core exited with code %1 before it connected").arg(code));
    });
    m_transport.api().clearExpectedPeers();
    process->start();
    if (process->processId() > 0)
        m_transport.api().expectPeerProcess(process->processId());
    m_process = process;
    connected.onComplete([outcome]() mutable { outcome.complete(QString()); });

    const Millis startWait = m_options.startWait;
    auto outcomeWait = outcome.wait(*m_timers, startWait, this);
    const auto result = co_await outcomeWait;
    if (!self)
        throwServiceGone();
    QString error = result.value_or(QStringLiteral("The core did not connect within %1 s").arg(seconds(startWait)));
    if (error.isEmpty())
        co_return;

    common::commonPrint().log(QStringLiteral("Failed to start core process: %1").arg(error), models::LogLevel::error);
    if (m_process == process) {
        m_process.clear();
        discardProcess(process);
    }
    m_transport.api().clearExpectedPeers();
    if (*failedToStart)
        sendCrashEvent(QStringLiteral("core done"));
    throw CoreStartError(error.toStdString());
}

QCoro::Task<QString> CoreService::preload()
{
    auto started = start();
    co_await started;
    co_return QString();
}

void CoreService::clearCompleter()
{
    std::vector<ReplyCompletion> waiting;
    for (auto &[id, entry] : m_pending)
        waiting.push_back(entry.reply);
    for (auto &reply : waiting)
        reply.cancel();
}

QCoro::Task<bool> CoreService::shutdown(bool waitForExit)
{
    QPointer<CoreService> self(this);
    m_shutdownWaiter = Signal();
    Signal waiter = m_shutdownWaiter;
    const bool wasConnected = isConnected();
    if (m_helper) {
        try {
            auto helperStop = m_helper->stopCoreByHelper();
            co_await helperStop;
        } catch (const std::exception &) {
            // The helper may not run at all; its answer does not matter here.
        }
        if (!self)
            co_return true;
    }
    m_transport.disconnected();
    if (m_process) {
        QProcess *process = m_process;
        m_process.clear();
        discardProcess(process);
    }
    m_transport.api().clearExpectedPeers();
    clearCompleter();
    if (waitForExit && wasConnected) {
        auto exitWait = waiter.wait(*m_timers, m_options.exitWait, this);
        co_await exitWait;
    }
    co_return true;
}

QCoro::Task<bool> CoreService::destroy()
{
    QPointer<CoreService> self(this);
    // The killed child is reaped before the application goes on to quit: left to
    // the event loop, it would still be running when its QProcess is destroyed.
    const QPointer<QProcess> process = m_process;
    common::TimerSource *timers = m_timers;
    const Millis exitWait = m_options.exitWait;
    auto stopped = shutdown(false);
    co_await stopped;
    if (process && process->state() != QProcess::NotRunning) {
        Signal reaped;
        QObject::connect(process, &QProcess::finished, process, [reaped]() mutable { reaped.complete(true); });
        auto reapWait = reaped.wait(*timers, exitWait);
        co_await reapWait;
    }
    if (!self)
        co_return true;
    // Closed first: no later disconnection can start another stop request.
    m_transport.close();
    // A stop request still on its way (one made for the core's disconnection
    // while this exit ran) is bounded here, so that it does not outlive the
    // exit suspended.
    if (m_helper) {
        auto settled = m_helper->settle(m_options.helperGrace);
        co_await settled;
    }
    co_return true;
}

} // namespace quorvel::core

#include "moc_core_service.cpp"
