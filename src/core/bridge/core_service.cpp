#include "core/bridge/core_service.h"

#include "common/ids/transient_id.h"
#include "core/bridge/bridge_log.h"
#include "core/bridge/local_pipe_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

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

struct Decoded
{
    json value;
    QString error;
};

Decoded decodeSafely(const QByteArray &bytes)
{
    try {
        return Decoded{decodeMessageJson(bytes), QString()};
    } catch (const std::exception &error) {
        return Decoded{json(), QString::fromUtf8(error.what())};
    }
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

CoreService::CoreService(CorelinkApi &api, CoreEventManager &events, CoreServiceOptions options, TimerSource &timers,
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
    for (auto &[id, entry] : m_pending)
        entry.safeComplete();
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
        QFuture<json> future = QtConcurrent::run([bytes = payload] {
            Decoded decoded = decodeSafely(bytes);
            if (!decoded.error.isEmpty())
                return json{{"__decodeError", decoded.error.toStdString()}};
            return json{{"__decoded", std::move(decoded.value)}};
        });
        incoming.decoding = future;
        future.then(this, [this](json) { drainIncoming(); });
    }
    m_incoming.push_back(std::move(incoming));
    drainIncoming();
}

void CoreService::drainIncoming()
{
    // Messages are routed in arrival order even when a large one is decoded off the
    // UI thread.
    while (!m_incoming.empty()) {
        Incoming &head = m_incoming.front();
        json message;
        QString error;
        if (head.decoding) {
            if (!head.decoding->isFinished())
                return;
            json wrapped = head.decoding->result();
            if (const auto it = wrapped.find("__decodeError"); it != wrapped.end())
                error = QString::fromStdString(it->get<std::string>());
            else
                message = std::move(wrapped["__decoded"]);
        } else {
            Decoded decoded = decodeSafely(head.bytes);
            message = std::move(decoded.value);
            error = decoded.error;
        }
        m_incoming.pop_front();
        if (!error.isEmpty()) {
            bridgeLog(BridgeLogLevel::error, QStringLiteral("Failed to parse transport data: %1").arg(error));
            Q_EMIT messageHandled();
            continue;
        }
        routeDecoded(message);
    }
}

void CoreService::routeDecoded(const json &message)
{
    CoreReply reply;
    try {
        reply = readReply(message);
    } catch (const std::exception &error) {
        bridgeLog(BridgeLogLevel::error,
                  QStringLiteral("Failed to parse transport data: %1").arg(QString::fromUtf8(error.what())));
        Q_EMIT messageHandled();
        return;
    }
    handleResult(std::move(reply));
    Q_EMIT messageHandled();
}

void CoreService::handleResult(CoreReply result)
{
    if (models::ActionResultExt::isEvent(result)) {
        try {
            m_events->sendEvent(readEvent(result.data));
        } catch (const std::exception &error) {
            bridgeLog(BridgeLogLevel::error,
                      QStringLiteral("Failed to parse transport data: %1").arg(QString::fromUtf8(error.what())));
        }
        return;
    }
    if (!result.id)
        return;
    const auto it = m_pending.find(result.id->toStdString());
    if (it != m_pending.end())
        it->second.complete(std::move(result)); // a second reply with the same id changes nothing
}

std::string CoreService::makeRequestId(ActionMethod method) const
{
    return methodName(method) + "#" + common::Utils::id().toStdString();
}

void CoreService::sendMessage(const QString &text)
{
    Signal connected = m_transport.connectedSignal();
    if (connected.isCompleted()) {
        m_transport.send(text);
        return;
    }
    QPointer<CoreService> self(this);
    connected.onComplete([self, text] {
        if (self)
            self->m_transport.send(text);
    });
}

void CoreService::post(ActionMethod method, std::optional<json> data)
{
    const QString text = QString::fromStdString(encodeRequest(method, data.value_or(json()), makeRequestId(method)));
    Signal connected = m_transport.connectedSignal();
    if (connected.isCompleted()) {
        m_transport.send(text);
        return;
    }
    auto expired = std::make_shared<bool>(false);
    m_timers->singleShot(m_options.connectWait, this, [expired] { *expired = true; });
    QPointer<CoreService> self(this);
    connected.onComplete([self, expired, text] {
        if (self && !*expired)
            self->m_transport.send(text);
    });
}

QCoro::Task<std::optional<CoreReply>> CoreService::invoke(ActionMethod method, std::optional<json> data,
                                                          std::optional<Millis> timeout)
{
    const std::string id = makeRequestId(method);
    OneShot<CoreReply> entry;
    m_pending.emplace(id, entry);
    const Millis limit = timeout.value_or(m_options.defaultTimeout);
    // The entry outlives the wait by the clean-up delay, so that a slightly late reply
    // completes a stale entry instead of being taken for someone else's.
    m_timers->singleShot(limit + m_options.cleanupDelay, this, [this, id, entry]() mutable {
        entry.safeComplete();
        const auto it = m_pending.find(id);
        if (it != m_pending.end() && it->second.state() == entry.state())
            m_pending.erase(it);
    });
    sendMessage(QString::fromStdString(encodeRequest(method, data.value_or(json()), id)));
    auto task1 = TimedWait<CoreReply>(entry, *m_timers, this, limit);
    co_return co_await task1;
}

QCoro::Task<std::optional<CoreReply>> CoreService::callInvoke(ActionMethod method, std::optional<json> data,
                                                              std::optional<Millis> timeout)
{
    auto task2 = TimedWait<bool>(m_transport.connectedSignal(), *m_timers, this, m_options.connectWait);
    const auto connected = co_await task2;
    if (!connected) {
        bridgeLog(BridgeLogLevel::error,
                  QStringLiteral("Invoke pre %1 timeout TimeoutException after %2 s: no core connection")
                      .arg(QString::fromStdString(methodName(method)), seconds(m_options.connectWait)));
        co_return std::nullopt;
    }
    auto task3 = invoke(method, std::move(data), timeout);
    co_return co_await task3;
}

QCoro::Task<void> CoreService::start()
{
    if (m_process) {
        auto task4 = shutdown(false);
        co_await task4;
    }
    bool admin = false;
    if (m_helper) {
        auto task5 = m_helper->checkIsAdmin();
        admin = co_await task5;
    }
    if (admin) {
        auto task6 = m_helper->startCoreByHelper(m_transport.pipeName());
        const bool started = co_await task6;
        if (started) {
            auto task7 = TimedWait<bool>(m_transport.connectedSignal(), *m_timers, this, m_options.startWait);
            const auto connected = co_await task7;
            if (!connected)
                throw CoreStartError(QStringLiteral("The core started by the helper did not connect within %1 s")
                                         .arg(seconds(m_options.startWait))
                                         .toStdString());
            co_return;
        }
    }
    auto task8 = startChild(m_transport.connectedSignal());
    co_await task8;
}

QCoro::Task<void> CoreService::startChild(Signal connected)
{
    auto *process = new QProcess(this);
    process->setProgram(m_options.corePath);
    process->setArguments({m_transport.pipeName()});
    process->setStandardOutputFile(QProcess::nullDevice());
    OneShot<QString> outcome;
    auto failedToStart = std::make_shared<bool>(false);
    connect(process, &QProcess::readyReadStandardError, process, [process] {
        const QString text = QString::fromUtf8(process->readAllStandardError());
        if (!text.isEmpty())
            bridgeLog(BridgeLogLevel::warning, text);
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

    auto task9 = TimedWait<QString>(outcome, *m_timers, this, m_options.startWait);
    auto result = co_await task9;
    QString error = result.value_or(QStringLiteral("The core did not connect within %1 s").arg(seconds(m_options.startWait)));
    if (error.isEmpty())
        co_return;

    bridgeLog(BridgeLogLevel::error, QStringLiteral("Failed to start core process: %1").arg(error));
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
    auto task10 = start();
    co_await task10;
    co_return QString();
}

void CoreService::clearCompleter()
{
    auto pending = m_pending;
    for (auto &[id, entry] : pending)
        entry.safeComplete();
}

QCoro::Task<bool> CoreService::shutdown(bool waitForExit)
{
    m_shutdownWaiter = Signal();
    Signal waiter = m_shutdownWaiter;
    const bool wasConnected = isConnected();
    if (m_helper) {
        try {
            auto task11 = m_helper->stopCoreByHelper();
            co_await task11;
        } catch (const std::exception &) {
            // The helper may not run at all; its answer does not matter here.
        }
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
        auto task12 = TimedWait<bool>(waiter, *m_timers, this, m_options.exitWait);
        co_await task12;
    }
    co_return true;
}

QCoro::Task<bool> CoreService::destroy()
{
    auto task13 = shutdown(false);
    co_await task13;
    m_transport.close();
    co_return true;
}

} // namespace quorvel::core
