#include "platform/socket_connect.h"

#include "common/completion.h"
#include "common/timer_source.h"

namespace quorvel::platform {

QCoro::Task<bool> connectWithin(QTcpSocket &socket, QHostAddress host, quint16 port, std::chrono::milliseconds limit)
{
    // The end of the attempt is taken by a plain connection made before it starts and
    // waited for with the client's own bounded wait: QCoro's awaiter object on the
    // signal, awaited as a temporary of a co_await, is what GCC 12 may destroy twice and
    // so disconnect before the signal comes. The connection dies with `scope`; a late
    // signal only meets a finished completion.
    const auto settledState = [](QAbstractSocket::SocketState state) {
        return state == QAbstractSocket::ConnectedState || state == QAbstractSocket::UnconnectedState;
    };
    QObject scope;
    common::Completion<bool> settled;
    QObject::connect(&socket, &QAbstractSocket::stateChanged, &scope,
                     [settled, settledState](QAbstractSocket::SocketState state) mutable {
                         if (settledState(state))
                             settled.complete(true);
                     });
    socket.connectToHost(host, port);
    if (!settledState(socket.state()) && limit.count() > 0) {
        auto wait = settled.wait(common::QtTimerSource::instance(), limit);
        co_await wait;
    }
    co_return socket.state() == QAbstractSocket::ConnectedState;
}

} // namespace quorvel::platform
