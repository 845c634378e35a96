#include "platform/port_owner.h"

namespace quorvel::platform {

namespace {

// "0100007F:B84A" -> 0xB84A
std::optional<quint16> portOf(const QByteArray &address)
{
    const auto colon = address.lastIndexOf(':');
    if (colon < 0)
        return std::nullopt;
    bool ok = false;
    const auto port = address.mid(colon + 1).toUInt(&ok, 16);
    if (!ok || port > 0xFFFF)
        return std::nullopt;
    return static_cast<quint16>(port);
}

} // namespace

QList<TcpSocketEntry> parseProcNetTcp(const QByteArray &text)
{
    QList<TcpSocketEntry> entries;
    const auto lines = text.split('\n');
    for (const auto &raw : lines) {
        const auto fields = raw.simplified().split(' ');
        // sl local rem st tx:rx tr:when retrnsmt uid timeout inode ...
        if (fields.size() < 10 || !fields[0].endsWith(':'))
            continue;
        const auto local = portOf(fields[1]);
        const auto remote = portOf(fields[2]);
        bool stateOk = false, uidOk = false, inodeOk = false;
        const int state = fields[3].toInt(&stateOk, 16);
        const quint32 uid = fields[7].toUInt(&uidOk, 10);
        const quint64 inode = fields[9].toULongLong(&inodeOk, 10);
        if (!local || !remote || !stateOk || !uidOk || !inodeOk)
            continue;
        entries.append(TcpSocketEntry{*local, *remote, state, uid, inode});
    }
    return entries;
}

bool socketsBelongTo(const QList<TcpSocketEntry> &entries, quint16 helperPort, quint16 clientPort,
                     quint32 expectedUid)
{
    bool listening = false;
    for (const auto &entry : entries) {
        if (entry.localPort != helperPort)
            continue;
        const bool listener = entry.state == kTcpListen;
        const bool ours = entry.state == kTcpEstablished && entry.remotePort == clientPort;
        if (!listener && !ours)
            continue;
        if (entry.uid != expectedUid)
            return false;
        listening = listening || listener;
    }
    return listening;
}

} // namespace quorvel::platform
