#include "platform/helper_client.h"

#include "platform/socket_connect.h"

#include "common/common_print.h"
#include "common/completion.h"
#include "common/timer_source.h"

#include <quorvel/build_settings.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkProxy>
#include <QPointer>
#include <QScopeGuard>
#include <QTcpSocket>

namespace quorvel::platform {

namespace {

constexpr qsizetype kMaxReply = 64 * 1024;
constexpr const char *kTokenHeader = "X-Quorvel-Helper-Token";

void log(const QString &text)
{
    common::commonPrint().log(text, models::LogLevel::warning);
}

} // namespace

QString defaultHelperSecretPath()
{
#ifdef Q_OS_WIN
    QString programData = qEnvironmentVariable("ProgramData");
    if (programData.isEmpty())
        programData = QStringLiteral("C:\\ProgramData");
    return programData + QStringLiteral("\\quorvelHelperService\\helper-secret");
#else
    return QStringLiteral("/etc/quorvel/helper-secret");
#endif
}

std::optional<QByteArray> parseHelperSecret(const QByteArray &content)
{
    QByteArray secret = content;
    if (secret.endsWith('\n'))
        secret.chop(1);
    if (secret.endsWith('\r'))
        secret.chop(1);
    if (secret.size() != 64)
        return std::nullopt;
    for (char c : secret) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return std::nullopt;
    }
    return secret;
}

std::optional<HelperReply> parseHelperReply(const QByteArray &data, bool closed)
{
    const auto headerEnd = data.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return std::nullopt;
    const auto lines = data.left(headerEnd).split('\n');
    const auto statusParts = lines.front().trimmed().split(' ');
    if (statusParts.size() < 2 || !statusParts[0].startsWith("HTTP/1."))
        return std::nullopt;
    bool ok = false;
    const int status = statusParts[1].toInt(&ok);
    if (!ok || status < 100 || status > 999)
        return std::nullopt;
    std::optional<qsizetype> length;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const auto colon = lines[i].indexOf(':');
        if (colon <= 0)
            continue;
        if (lines[i].left(colon).trimmed().toLower() == "content-length") {
            const auto value = lines[i].mid(colon + 1).trimmed().toLongLong(&ok);
            if (!ok || value < 0)
                return std::nullopt;
            length = static_cast<qsizetype>(value);
        }
    }
    const auto bodyStart = headerEnd + 4;
    if (length) {
        if (data.size() - bodyStart < *length)
            return std::nullopt;
        return HelperReply{status, data.mid(bodyStart, *length)};
    }
    if (!closed)
        return std::nullopt;
    return HelperReply{status, data.mid(bodyStart)};
}

std::shared_ptr<PortOwnerCheck> makePlatformPortOwnerCheck();

HelperClient::HelperClient(HelperClientOptions options) : m_options(std::move(options))
{
    if (m_options.host.isEmpty())
        m_options.host = QString::fromLatin1(build::kHelperHost);
    if (m_options.port == 0)
        m_options.port = build::kHelperPort;
    if (m_options.expectedDigest.isEmpty())
        m_options.expectedDigest = QString::fromLatin1(build::kCoreSha256);
    if (m_options.secretFilePath.isEmpty())
        m_options.secretFilePath = defaultHelperSecretPath();
    if (!m_options.ownerCheck)
        m_options.ownerCheck = makePlatformPortOwnerCheck();
}

void HelperClient::cancelPending()
{
    // The abort settles the connect or read wait of the call at once; the call
    // then finds its socket closed and gives up.
    const auto sockets = m_sockets;
    for (const QPointer<QTcpSocket> &socket : sockets) {
        if (socket)
            socket->abort();
    }
}

QCoro::Task<void> HelperClient::settle(std::chrono::milliseconds grace)
{
    if (m_pending == 0)
        co_return;
    const std::weak_ptr<const bool> alive = m_alive;
    auto ended = m_idle.wait(common::QtTimerSource::instance(), grace);
    co_await ended;
    if (alive.expired() || m_pending == 0)
        co_return;
    log(QStringLiteral("%1 helper call(s) still running at exit: cancelled").arg(m_pending));
    cancelPending();
    // A cancelled call ends on the next turn of the event loop; the bound only
    // guards against a call that is not waiting on its socket.
    auto cancelled = m_idle.wait(common::QtTimerSource::instance(), grace);
    co_await cancelled;
}

QCoro::Task<std::optional<HelperReply>> HelperClient::call(QByteArray method, QByteArray path, QByteArray body,
                                                           bool withSecret)
{
    if (m_pending++ == 0)
        m_idle = common::Completion<bool>();
    // Counts the call out on every way out of it.
    const auto done = qScopeGuard([this, alive = std::weak_ptr<const bool>(m_alive)] {
        if (!alive.expired() && --m_pending == 0)
            m_idle.complete(true);
    });
    const QDeadlineTimer deadline(m_options.timeout);
    const auto remaining = [&deadline] {
        return std::chrono::milliseconds(std::max<qint64>(1, deadline.remainingTime()));
    };

    std::optional<QByteArray> secret;
    if (withSecret) {
        QFile file(m_options.secretFilePath);
        if (file.open(QIODevice::ReadOnly))
            secret = parseHelperSecret(file.read(1024));
        if (!secret) {
            log(QStringLiteral("helper secret file is missing or unreadable: %1").arg(m_options.secretFilePath));
            co_return std::nullopt;
        }
    }

    QTcpSocket socket;
    socket.setProxy(QNetworkProxy::NoProxy);
    m_sockets.append(&socket);
    const auto forget = qScopeGuard([this, &socket] { m_sockets.removeAll(&socket); });
    // A refused connection ends the call at once rather than at the time-out.
    auto connecting = connectWithin(socket, QHostAddress(m_options.host), m_options.port,
                                    deadline.hasExpired() ? std::chrono::milliseconds(0) : remaining());
    if (!co_await connecting)
        co_return std::nullopt;

    // The check is tied to this very connection, so a program that takes the
    // port between the check and the request cannot receive the secret.
    const HelperConnection connection{socket.peerAddress(), m_options.port, socket.localAddress(), socket.localPort()};
    if (!m_options.ownerCheck->isServedByHelper(connection)) {
        log(QStringLiteral("helper port %1 is served by another program; the helper counts as absent")
                .arg(m_options.port));
        co_return std::nullopt;
    }

    QByteArray request = method + ' ' + path + " HTTP/1.1\r\nHost: " + m_options.host.toLatin1() + ':'
        + QByteArray::number(m_options.port) + "\r\nConnection: close\r\n";
    if (secret)
        request += QByteArray(kTokenHeader) + ": " + *secret + "\r\n";
    if (!body.isEmpty())
        request += "Content-Type: application/json\r\n";
    request += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    socket.write(request);

    QByteArray received;
    while (true) {
        received += socket.readAll();
        if (received.size() > kMaxReply)
            co_return std::nullopt;
        const bool closed = socket.state() != QAbstractSocket::ConnectedState;
        if (auto reply = parseHelperReply(received, closed))
            co_return reply;
        if (closed || deadline.hasExpired())
            co_return std::nullopt;
        // More data or the peer's close, whichever comes first; either is looked at above.
        QObject scope;
        common::Completion<bool> news;
        QObject::connect(&socket, &QIODevice::readyRead, &scope, [news]() mutable { news.complete(true); });
        QObject::connect(&socket, &QAbstractSocket::stateChanged, &scope,
                         [news](QAbstractSocket::SocketState state) mutable {
                             if (state == QAbstractSocket::UnconnectedState)
                                 news.complete(true);
                         });
        auto wait = news.wait(common::QtTimerSource::instance(), remaining());
        const std::optional<bool> arrived = co_await wait;
        if (!arrived) {
            received += socket.readAll();
            if (auto reply = parseHelperReply(received, true); reply && socket.state() != QAbstractSocket::ConnectedState)
                co_return reply;
            co_return std::nullopt;
        }
    }
}

QCoro::Task<bool> HelperClient::pingHelper()
{
    const auto reply = co_await call("GET", "/ping", {}, false);
    co_return reply && reply->status == 200 && reply->body == m_options.expectedDigest.toUtf8();
}

QCoro::Task<bool> HelperClient::startCoreByHelper(QString pipeName)
{
    QJsonObject params{{QStringLiteral("path"), m_options.corePath}, {QStringLiteral("arg"), pipeName}};
    const auto reply = co_await call("POST", "/start", QJsonDocument(params).toJson(QJsonDocument::Compact), true);
    co_return reply && reply->status == 200 && reply->body.isEmpty();
}

QCoro::Task<bool> HelperClient::stopCoreByHelper()
{
    const auto reply = co_await call("POST", "/stop", {}, true);
    co_return reply && reply->status == 200 && reply->body.isEmpty();
}

} // namespace quorvel::platform
