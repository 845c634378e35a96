#pragma once
// The client's side of the privileged helper service: ping it, ask it to start or
// stop the core. Every call first makes sure that the helper port is served by the
// helper itself and not by a program of an ordinary user that grabbed the port
// while the service was down; only then is the installation's secret sent.
#include "common/completion.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTcpSocket>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

namespace quorvel::platform {

/// A connection just opened to the helper: the address and port the client
/// connected to, and the client's own end of it.
struct HelperConnection
{
    QHostAddress helperAddress;
    quint16 helperPort = 0;
    QHostAddress clientAddress;
    quint16 clientPort = 0;
};

/// Tells whether the peer of an open loopback connection to the helper port is
/// the privileged helper. Linux: the socket that took the connection belongs to
/// root; Windows: it belongs to the helper service's process. Only the socket
/// that can take this connection counts: another user's listener on another
/// address or address family of the same port is no impostor.
class PortOwnerCheck
{
public:
    virtual ~PortOwnerCheck() = default;
    [[nodiscard]] virtual bool isServedByHelper(const HelperConnection &connection) = 0;
};

/// The platform's check (Linux: /proc/net/tcp and tcp6, owner root).
[[nodiscard]] std::shared_ptr<PortOwnerCheck> makePlatformPortOwnerCheck();

/// Where the helper's secret is stored for this installation.
[[nodiscard]] QString defaultHelperSecretPath();

/// The secret from the file's content: one trailing line break is allowed;
/// anything but 64 lower-case hexadecimal characters gives none.
[[nodiscard]] std::optional<QByteArray> parseHelperSecret(const QByteArray &content);

/// A whole HTTP/1.1 response as far as the helper calls need it.
struct HelperReply
{
    int status = 0;
    QByteArray body;
};

/// Parses a response read so far. None while it is incomplete (or malformed);
/// `closed` says that the peer has closed, so a body without a length ends here.
[[nodiscard]] std::optional<HelperReply> parseHelperReply(const QByteArray &data, bool closed);

struct HelperClientOptions
{
    QString host;              // empty: the build's helper address
    quint16 port = 0;          // 0: the build's helper port
    QString expectedDigest;    // empty: the build's core digest
    QString secretFilePath;    // empty: defaultHelperSecretPath()
    QString corePath;          // the core executable sent with /start
    std::chrono::milliseconds timeout{2000};
    std::shared_ptr<PortOwnerCheck> ownerCheck; // null: the platform's check
};

/// `Request.pingHelper`, `startCoreByHelper` and `stopCoreByHelper`. None of
/// them throws: every failure, including a port held by another program, is false.
class HelperClient
{
public:
    explicit HelperClient(HelperClientOptions options = {});

    /// GET /ping: status 200 and a body equal to the expected digest.
    [[nodiscard]] QCoro::Task<bool> pingHelper();
    /// POST /start {"path": core, "arg": pipe name}: status 200 and an empty body.
    [[nodiscard]] QCoro::Task<bool> startCoreByHelper(QString pipeName);
    /// POST /stop: status 200 and an empty body.
    [[nodiscard]] QCoro::Task<bool> stopCoreByHelper();

    [[nodiscard]] const HelperClientOptions &options() const { return m_options; }

    /// The calls that have begun and not yet ended.
    [[nodiscard]] int pendingCalls() const { return m_pending; }
    /// Ends every call in flight as failed: each one resumes on the next turn
    /// of the event loop and returns false.
    void cancelPending();
    /// The bound of the exit: waits at most `grace` for the calls in flight
    /// to end, cancels those still running, and returns once all have ended,
    /// so that none of them is left suspended when the event loop stops.
    [[nodiscard]] QCoro::Task<void> settle(std::chrono::milliseconds grace);

private:
    [[nodiscard]] QCoro::Task<std::optional<HelperReply>> call(QByteArray method, QByteArray path,
                                                                QByteArray body, bool withSecret);

    HelperClientOptions m_options;
    int m_pending = 0;
    // The sockets of the calls in flight; aborting one ends its call's wait.
    QList<QPointer<QTcpSocket>> m_sockets;
    // Completed whenever the last call in flight ends.
    common::Completion<bool> m_idle;
    // Gone with this object: a wait that ends later leaves it alone.
    std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);
};

} // namespace quorvel::platform
