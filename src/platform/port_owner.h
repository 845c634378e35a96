#pragma once
// Reading the kernel's table of TCP sockets (/proc/net/tcp and /proc/net/tcp6),
// which tells who owns the socket listening on the helper port.
#include "platform/helper_client.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace quorvel::platform {

struct TcpSocketEntry
{
    quint16 localPort = 0;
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

/// The rule: at least one socket listens on `helperPort`, every listener there
/// belongs to `expectedUid`, and so does the accepted socket of the client's
/// connection (helper side, remote port `clientPort`) when the table shows it.
[[nodiscard]] bool socketsBelongTo(const QList<TcpSocketEntry> &entries, quint16 helperPort, quint16 clientPort,
                                   quint32 expectedUid);

#ifndef Q_OS_WIN
/// Linux: reads the tables under `procRoot` (normally /proc). `expectedUid` is
/// root (0) for the installed helper; tests pass another owner.
class ProcPortOwnerCheck final : public PortOwnerCheck
{
public:
    explicit ProcPortOwnerCheck(quint32 expectedUid = 0, QString procRoot = QStringLiteral("/proc"));
    [[nodiscard]] bool isServedByHelper(quint16 helperPort, quint16 clientPort) override;

private:
    quint32 m_expectedUid;
    QString m_procRoot;
};
#endif

} // namespace quorvel::platform
