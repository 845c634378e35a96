#pragma once
// One bounded connect of a TCP socket, for the platform's loopback checks and calls.
#include <QHostAddress>
#include <QTcpSocket>

#include <qcoro/qcorotask.h>

#include <chrono>

namespace quorvel::platform {

/// Connects `socket` to `host`:`port` and waits at most `limit` for the attempt to
/// end. True when the socket is connected; a refused connection ends the wait at
/// once. Hold the task in a named local before awaiting it.
[[nodiscard]] QCoro::Task<bool> connectWithin(QTcpSocket &socket, QHostAddress host, quint16 port,
                                              std::chrono::milliseconds limit);

} // namespace quorvel::platform
