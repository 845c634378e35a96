#include "platform/port_owner.h"

#include <QtEndian>

#include <cstring>
#include <optional>
#include <utility>

namespace quorvel::platform {

namespace {

// The kernel prints an address as 32-bit words in the machine's own byte order:
// 127.0.0.1 is "0100007F" on x86, ::1 is "00000000000000000000000001000000".
std::optional<QHostAddress> addressOf(const QByteArray &hex)
{
    if (hex.size() != 8 && hex.size() != 32)
        return std::nullopt;
    quint8 bytes[16] = {};
    for (qsizetype word = 0; word < hex.size() / 8; ++word) {
        bool ok = false;
        const quint32 value = hex.mid(word * 8, 8).toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        std::memcpy(bytes + word * 4, &value, 4);
    }
    if (hex.size() == 8) {
        quint32 network = 0;
        std::memcpy(&network, bytes, 4);
        QHostAddress address;
        address.setAddress(qFromBigEndian(network));
        return address;
    }
    return QHostAddress(bytes);
}

// "0100007F:B84A" -> 127.0.0.1, 0xB84A
std::optional<std::pair<QHostAddress, quint16>> endpointOf(const QByteArray &text)
{
    const auto colon = text.lastIndexOf(':');
    if (colon < 0)
        return std::nullopt;
    bool ok = false;
    const auto port = text.mid(colon + 1).toUInt(&ok, 16);
    if (!ok || port > 0xFFFF)
        return std::nullopt;
    const auto address = addressOf(text.left(colon));
    if (!address)
        return std::nullopt;
    return std::pair{*address, static_cast<quint16>(port)};
}

bool sameAddress(const QHostAddress &a, const QHostAddress &b)
{
    return a.isEqual(b, QHostAddress::ConvertV4MappedToIPv4);
}

// Whether a listener bound to `bound` takes connections to `target`: the same
// address, or the any-address of the same family.
bool takes(const QHostAddress &bound, const QHostAddress &target)
{
    if (sameAddress(bound, target))
        return true;
    bool v4 = false;
    target.toIPv4Address(&v4);
    return v4 ? bound == QHostAddress(QHostAddress::AnyIPv4) : bound == QHostAddress(QHostAddress::AnyIPv6);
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
        const auto local = endpointOf(fields[1]);
        const auto remote = endpointOf(fields[2]);
        bool stateOk = false, uidOk = false, inodeOk = false;
        const int state = fields[3].toInt(&stateOk, 16);
        const quint32 uid = fields[7].toUInt(&uidOk, 10);
        const quint64 inode = fields[9].toULongLong(&inodeOk, 10);
        if (!local || !remote || !stateOk || !uidOk || !inodeOk)
            continue;
        entries.append(TcpSocketEntry{local->first, local->second, remote->first, remote->second, state, uid, inode});
    }
    return entries;
}

bool connectionServedBy(const QList<TcpSocketEntry> &entries, const HelperConnection &connection,
                        quint32 expectedOwner)
{
    // Only an established socket carries its owner: the kernel shows a closed
    // one (time-wait) as root's whoever had it.
    bool seen = false;
    for (const auto &entry : entries) {
        if (entry.state != kTcpEstablished || entry.localPort != connection.helperPort
            || entry.remotePort != connection.clientPort || !sameAddress(entry.localAddress, connection.helperAddress)
            || !sameAddress(entry.remoteAddress, connection.clientAddress))
            continue;
        if (entry.uid != expectedOwner)
            return false;
        seen = true;
    }
    if (seen)
        return true;
    bool listening = false;
    for (const auto &entry : entries) {
        if (entry.state != kTcpListen || entry.localPort != connection.helperPort
            || entry.localAddress.protocol() != connection.helperAddress.protocol()
            || !takes(entry.localAddress, connection.helperAddress))
            continue;
        if (entry.uid != expectedOwner)
            return false;
        listening = true;
    }
    return listening;
}

} // namespace quorvel::platform
