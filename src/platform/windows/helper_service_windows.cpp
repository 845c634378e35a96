// Windows: the helper service through the service control manager API. The
// client's own executable, started elevated, performs the installation; no
// command line is assembled from a path for cmd.exe. Compiled only in the
// Windows build.
#include "platform/helper_service.h"

#ifdef Q_OS_WIN
#include "common/common_print.h"

#include <windows.h>
#include <shellapi.h>

#include <QCoreApplication>
#include <QDir>

#include <string>

namespace quorvel::platform {

namespace {

class ScHandle
{
public:
    explicit ScHandle(SC_HANDLE handle) : m_handle(handle) {}
    ~ScHandle()
    {
        if (m_handle)
            CloseServiceHandle(m_handle);
    }
    ScHandle(const ScHandle &) = delete;
    ScHandle &operator=(const ScHandle &) = delete;
    [[nodiscard]] SC_HANDLE get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }

private:
    SC_HANDLE m_handle;
};

/// Waits until the service reports `wanted`, at most `ms`.
bool waitForState(SC_HANDLE service, DWORD wanted, DWORD ms)
{
    for (DWORD waited = 0; waited <= ms; waited += 200) {
        SERVICE_STATUS_PROCESS status{};
        DWORD needed = 0;
        if (!QueryServiceStatusEx(service, SC_STATUS_PROCESS_INFO, reinterpret_cast<LPBYTE>(&status),
                                  sizeof(status), &needed))
            return false;
        if (status.dwCurrentState == wanted)
            return true;
        Sleep(200);
    }
    return false;
}

class ScmHelperServiceManager final : public HelperServiceManager
{
public:
    explicit ScmHelperServiceManager(QString helperPath) : m_helperPath(std::move(helperPath)) {}

    QCoro::Task<ServiceManagerState> queryService() override
    {
        ScHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
        if (!manager)
            throw std::runtime_error("cannot open the service control manager");
        ScHandle service(OpenServiceW(manager.get(), L"quorvelHelperService", SERVICE_QUERY_STATUS));
        if (!service)
            co_return ServiceManagerState::notInstalled;
        SERVICE_STATUS_PROCESS status{};
        DWORD needed = 0;
        if (!QueryServiceStatusEx(service.get(), SC_STATUS_PROCESS_INFO, reinterpret_cast<LPBYTE>(&status),
                                  sizeof(status), &needed))
            co_return ServiceManagerState::stopped;
        co_return status.dwCurrentState == SERVICE_RUNNING ? ServiceManagerState::running
                                                           : ServiceManagerState::stopped;
    }

    QCoro::Task<bool> installService(bool replace) override
    {
        const std::wstring program = QDir::toNativeSeparators(QCoreApplication::applicationFilePath()).toStdWString();
        std::wstring arguments = QString::fromLatin1(kInstallServiceArgument).toStdWString();
        if (replace)
            arguments += L" " + QString::fromLatin1(kReplaceServiceArgument).toStdWString();
        SHELLEXECUTEINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = SEE_MASK_NOCLOSEPROCESS;
        info.lpVerb = L"runas";
        info.lpFile = program.c_str();
        info.lpParameters = arguments.c_str();
        info.nShow = SW_HIDE;
        const BOOL started = ShellExecuteExW(&info);
        const auto code = reinterpret_cast<INT_PTR>(info.hInstApp);
        common::commonPrint().log(QStringLiteral("windows runas: %1 %2 resultCode:%3")
                                      .arg(QString::fromStdWString(program), registerServiceCommandText(m_helperPath, replace))
                                      .arg(static_cast<qlonglong>(code)),
                                  models::LogLevel::warning);
        if (!started || code <= 32 || !info.hProcess)
            co_return false;
        WaitForSingleObject(info.hProcess, 60'000);
        DWORD exitCode = 1;
        GetExitCodeProcess(info.hProcess, &exitCode);
        CloseHandle(info.hProcess);
        co_return exitCode == 0;
    }

private:
    QString m_helperPath;
};

} // namespace

std::unique_ptr<HelperServiceManager> makePlatformHelperServiceManager(const QString &helperPath)
{
    return std::make_unique<ScmHelperServiceManager>(helperPath);
}

int runElevatedServiceInstall(const QString &helperPath, bool replace)
{
    ScHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CREATE_SERVICE | SC_MANAGER_CONNECT));
    if (!manager)
        return 2;
    if (replace) {
        ScHandle old(OpenServiceW(manager.get(), L"quorvelHelperService", SERVICE_STOP | DELETE | SERVICE_QUERY_STATUS));
        if (old) {
            SERVICE_STATUS status{};
            ControlService(old.get(), SERVICE_CONTROL_STOP, &status);
            waitForState(old.get(), SERVICE_STOPPED, 10'000);
            DeleteService(old.get());
        }
    }
    // The binary path is quoted, so a path with spaces names exactly this program.
    const std::wstring binary = L"\"" + QDir::toNativeSeparators(helperPath).toStdWString() + L"\"";
    ScHandle service(CreateServiceW(manager.get(), L"quorvelHelperService", L"quorvelHelperService",
                                    SERVICE_START | SERVICE_QUERY_STATUS, SERVICE_WIN32_OWN_PROCESS,
                                    SERVICE_AUTO_START, SERVICE_ERROR_NORMAL, binary.c_str(), nullptr, nullptr,
                                    nullptr, nullptr, nullptr));
    if (!service)
        return 3;

    // The secret first: the service refuses to serve without it.
    std::wstring commandLine = binary + L" --create-secret";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &process))
        return 4;
    WaitForSingleObject(process.hProcess, 30'000);
    DWORD secretCode = 1;
    GetExitCodeProcess(process.hProcess, &secretCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (secretCode != 0)
        return 5;

    if (!StartServiceW(service.get(), 0, nullptr) && GetLastError() != ERROR_SERVICE_ALREADY_RUNNING)
        return 6;
    return waitForState(service.get(), SERVICE_RUNNING, 10'000) ? 0 : 7;
}

} // namespace quorvel::platform
#endif
