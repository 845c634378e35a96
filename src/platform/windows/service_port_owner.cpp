// Windows: the helper port must be owned by the helper service's own process.
// Written against the Win32 API; compiled only in the Windows build.
#include "platform/helper_client.h"

#ifdef Q_OS_WIN
#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>
#include <tcpmib.h>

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

class ServicePortOwnerCheck final : public PortOwnerCheck
{
public:
    bool isServedByHelper(quint16 helperPort, quint16 clientPort) override
    {
        const DWORD servicePid = helperServiceProcessId();
        if (servicePid == 0)
            return false;
        std::vector<unsigned char> buffer;
        DWORD size = 0;
        DWORD result = ERROR_INSUFFICIENT_BUFFER;
        for (int attempt = 0; attempt < 4 && result == ERROR_INSUFFICIENT_BUFFER; ++attempt) {
            buffer.resize(size ? size : sizeof(MIB_TCPTABLE_OWNER_PID));
            size = static_cast<DWORD>(buffer.size());
            result = GetExtendedTcpTable(buffer.data(), &size, FALSE, AF_INET, TCP_TABLE_OWNER_PID_ALL, 0);
        }
        if (result != NO_ERROR)
            return false;
        const auto *table = reinterpret_cast<const MIB_TCPTABLE_OWNER_PID *>(buffer.data());
        bool listening = false;
        for (DWORD i = 0; i < table->dwNumEntries; ++i) {
            const auto &row = table->table[i];
            if (ntohs(static_cast<u_short>(row.dwLocalPort)) != helperPort)
                continue;
            const bool listener = row.dwState == MIB_TCP_STATE_LISTEN;
            const bool ours = row.dwState == MIB_TCP_STATE_ESTAB
                && ntohs(static_cast<u_short>(row.dwRemotePort)) == clientPort;
            if (!listener && !ours)
                continue;
            if (row.dwOwningPid != servicePid)
                return false;
            listening = listening || listener;
        }
        return listening;
    }
};

} // namespace

std::shared_ptr<PortOwnerCheck> makePlatformPortOwnerCheck()
{
    return std::make_shared<ServicePortOwnerCheck>();
}

} // namespace quorvel::platform
#endif
