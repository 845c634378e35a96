#pragma once
// Reading the kernel's table of TCP sockets (/proc/net/tcp and /proc/net/tcp6),
// which tells who owns the socket that answered the client on the helper port.
#include "platform/helper_client.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QString>

namespace quorvel::platform {

struct TcpSocketEntry
{
    QHostAddress localAddress;
    quint16 localPort = 0;
    QHostAddress remoteAddress;
    quint16 remotePort = 0;
    int state = 0;     // the kernel's TCP state: 0x01 established, 0x0A listen
    quint32 uid = 0;   // the owner of the socket
    quint64 inode = 0;

    bool operator==(const TcpSocketEntry &) const = default;
};

inline constexpr int kTcpEstablished = 0x01;
inline constexpr int kTcpListen = 0x0A;

/// The entries of one /proc/net/tcp or tcp6 text; malformed lines are skipped.
[[nodiscard]] QList<TcpSocketEntry> parseProcNetTcp(const QByteArray &text);

/// The rule, for the one listener that took the client's connection and no
/// other: the helper's end of this very connection (established, local
/// helperAddress:helperPort, remote clientAddress:clientPort, an IPv4 address
/// matching its IPv4-mapped form) belongs to `expectedOwner`. While the table
/// does not show that end, every listener that could have taken the connection
/// (on the helper port, in the connection's address family, bound to the
/// helper address or to that family's any-address) belongs to `expectedOwner`,
/// and there is one. Listeners on other addresses or of the other family (an
/// IPv6-only socket on [::] while the client uses 127.0.0.1) never take this
/// connection, so they do not count.
[[nodiscard]] bool connectionServedBy(const QList<TcpSocketEntry> &entries, const HelperConnection &connection,
                                      quint32 expectedOwner);

#ifndef Q_OS_WIN
/// Linux: reads the tables under `procRoot` (normally /proc). `expectedUid` is
/// root (0) for the installed helper; tests pass another owner.
class ProcPortOwnerCheck final : public PortOwnerCheck
{
public:
    explicit ProcPortOwnerCheck(quint32 expectedUid = 0, QString procRoot = QStringLiteral("/proc"));
    [[nodiscard]] bool isServedByHelper(const HelperConnection &connection) override;

private:
    quint32 m_expectedUid;
    QString m_procRoot;
};
#endif

} // namespace quorvel::platform
