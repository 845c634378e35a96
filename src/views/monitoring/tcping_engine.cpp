#include "views/monitoring/tcping_engine.h"

#include "common/completion.h"

#include <QElapsedTimer>
#include <QHostInfo>
#include <QTcpSocket>

#include <memory>

namespace quorvel::monitoring {

namespace {

struct Dialled {
    bool opened = false;
    qint64 elapsedMs = 0;
    QString error;
};

QCoro::Task<std::optional<QHostInfo>> lookUp(QString host, common::TimerSource &timers)
{
    common::Completion<QHostInfo> found;
    auto context = std::make_unique<QObject>();
    QHostInfo::lookupHost(host, context.get(), [found](const QHostInfo &info) mutable { found.complete(info); });
    auto answer = co_await found.wait(timers, kTcpingStepLimit);
    co_return answer;
}

QCoro::Task<Dialled> dial(QString address, quint16 port, common::TimerSource &timers)
{
    auto socket = std::make_unique<QTcpSocket>();
    common::Completion<bool> done;
    QObject::connect(socket.get(), &QTcpSocket::connected, socket.get(), [done]() mutable { done.complete(true); });
    QObject::connect(socket.get(), &QTcpSocket::errorOccurred, socket.get(),
                     [done](QAbstractSocket::SocketError) mutable { done.complete(false); });
    QElapsedTimer watch;
    watch.start();
    socket->connectToHost(QHostAddress(address), port);
    const std::optional<bool> opened = co_await done.wait(timers, kTcpingStepLimit);
    Dialled result;
    result.elapsedMs = watch.elapsed();
    if (!opened) {
        result.error = QStringLiteral("Connection timed out");
    } else if (!*opened) {
        result.error = socket->errorString();
    } else {
        result.opened = true;
    }
    // Only the opening is measured: the connection is not used.
    socket->abort();
    co_return result;
}

} // namespace

QCoro::Task<TcpingAttempt> tcpingOnce(TcpingTarget target, int sequence, common::TimerSource &timers)
{
    const QString connectFailed = QStringLiteral("端口连接失败：");
    // A port out of range is dialled nowhere; narrowing it would reach a
    // different port than the one asked for.
    if (!tcpingPortUsable(target.port)) {
        co_return TcpingAttempt::failed(
            sequence, connectFailed + tcpingFriendlyError(QStringLiteral("port %1 is outside 1..65535").arg(target.port)));
    }
    const std::optional<QHostInfo> info = co_await lookUp(target.host, timers);
    if (!info) {
        co_return TcpingAttempt::failed(sequence,
                                        QStringLiteral("DNS解析失败：") + tcpingFriendlyError(QStringLiteral("timed out")));
    }
    if (info->error() != QHostInfo::NoError) {
        co_return TcpingAttempt::failed(sequence, QStringLiteral("DNS解析失败：") + tcpingFriendlyError(info->errorString()));
    }
    QStringList addresses;
    for (const QHostAddress &a : info->addresses()) {
        addresses.append(a.toString());
    }
    if (addresses.isEmpty()) {
        co_return TcpingAttempt::failed(sequence, QStringLiteral("DNS未返回可用地址"));
    }
    addresses = ipv4First(addresses);
    QString lastError;
    for (const QString &address : std::as_const(addresses)) {
        const Dialled d = co_await dial(address, quint16(target.port), timers);
        if (d.opened) {
            co_return TcpingAttempt::succeeded(sequence, address, d.elapsedMs);
        }
        lastError = d.error;
    }
    co_return TcpingAttempt::failed(sequence, connectFailed + tcpingFriendlyError(lastError),
                                    addresses.first(std::min<qsizetype>(3, addresses.size())).join(QStringLiteral(", ")));
}

} // namespace quorvel::monitoring
