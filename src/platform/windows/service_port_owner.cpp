// Windows: the socket that took the helper connection must belong to the
// helper service's own process. Written against the Win32 API; the Windows
// build compiles it, and the Linux build checks it with the MinGW-w64 compiler.
#include "platform/port_owner.h"

#ifdef Q_OS_WIN
#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>
#include <tcpmib.h>

#include <QtEndian>

#include <vector>

namespace quorvel::platform {

namespace {

/// The process id of the running service, or 0.
DWORD helperServiceProcessId()
{
    SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
    if (!manager)
        return 0;
    DWORD pid = 0;
    if (SC_HANDLE service = OpenServiceW(manager, L"quorvelHelperService", SERVICE_QUERY_STATUS)) {
        SERVICE_STATUS_PROCESS status{};
        DWORD needed = 0;
        if (QueryServiceStatusEx(service, SC_STATUS_PROCESS_INFO, reinterpret_cast<LPBYTE>(&status),
                                 sizeof(status), &needed)
            && status.dwCurrentState == SERVICE_RUNNING) {
            pid = status.dwProcessId;
        }
        CloseServiceHandle(service);
    }
    CloseServiceHandle(manager);
    return pid;
}

int stateOf(DWORD state)
{
    switch (state) {
    case MIB_TCP_STATE_LISTEN:
        return kTcpListen;
    case MIB_TCP_STATE_ESTAB:
        return kTcpEstablished;
    default:
        return 0;
    }
}

QHostAddress addressOf(DWORD networkOrder)
{
    return QHostAddress(qFromBigEndian(static_cast<quint32>(networkOrder)));
}

QHostAddress addressOf(const UCHAR (&bytes)[16])
{
    return QHostAddress(reinterpret_cast<const quint8 *>(bytes));
}

quint16 portOf(DWORD networkOrder)
{
    return ntohs(static_cast<u_short>(networkOrder));
}

/// The sockets of one address family, each with its owning process in place of a user.
std::optional<QList<TcpSocketEntry>> tcpTable(ULONG family)
{
    std::vector<unsigned char> buffer;
    DWORD size = 0;
    DWORD result = ERROR_INSUFFICIENT_BUFFER;
    for (int attempt = 0; attempt < 4 && result == ERROR_INSUFFICIENT_BUFFER; ++attempt) {
        buffer.resize(size ? size : sizeof(MIB_TCP6TABLE_OWNER_PID));
        size = static_cast<DWORD>(buffer.size());
        result = GetExtendedTcpTable(buffer.data(), &size, FALSE, family, TCP_TABLE_OWNER_PID_ALL, 0);
    }
    if (result != NO_ERROR)
        return std::nullopt;
    QList<TcpSocketEntry> entries;
    const auto add = [&entries](const auto &table) {
        for (DWORD i = 0; i < table.dwNumEntries; ++i) {
            const auto &row = table.table[i];
            entries.append(TcpSocketEntry{addressOf(row.ucLocalAddr), portOf(row.dwLocalPort),
                                          addressOf(row.ucRemoteAddr), portOf(row.dwRemotePort), stateOf(row.dwState),
                                          static_cast<quint32>(row.dwOwningPid), 0});
        }
    };
    if (family == AF_INET6) {
        add(*reinterpret_cast<const MIB_TCP6TABLE_OWNER_PID *>(buffer.data()));
    } else {
        const auto *table = reinterpret_cast<const MIB_TCPTABLE_OWNER_PID *>(buffer.data());
        for (DWORD i = 0; i < table->dwNumEntries; ++i) {
            const auto &row = table->table[i];
            entries.append(TcpSocketEntry{addressOf(row.dwLocalAddr), portOf(row.dwLocalPort),
                                          addressOf(row.dwRemoteAddr), portOf(row.dwRemotePort), stateOf(row.dwState),
                                          static_cast<quint32>(row.dwOwningPid), 0});
        }
    }
    return entries;
}

class ServicePortOwnerCheck final : public PortOwnerCheck
{
public:
    bool isServedByHelper(const HelperConnection &connection) override
    {
        const DWORD servicePid = helperServiceProcessId();
        if (servicePid == 0)
            return false;
        const bool overIPv6 = connection.helperAddress.protocol() == QAbstractSocket::IPv6Protocol;
        const auto entries = tcpTable(overIPv6 ? AF_INET6 : AF_INET);
        return entries && connectionServedBy(*entries, connection, static_cast<quint32>(servicePid));
    }
};

} // namespace

std::shared_ptr<PortOwnerCheck> makePlatformPortOwnerCheck()
{
    return std::make_shared<ServicePortOwnerCheck>();
}

} // namespace quorvel::platform
#endif
