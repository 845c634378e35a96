#include "service/windows/service_host.h"

#include "service/hub/core_control.h"
#include "service/hub/helper_routes.h"
#include "service/hub/helper_secret.h"
#include "service/hub/helper_server.h"
#include "service/windows/wide.h"

#include <quorvel/build_settings.h>

#include <sddl.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::service::windows {

namespace {

CoreControl &coreControl()
{
    static CoreControl control(build::kCoreSha256);
    return control;
}

SERVICE_STATUS_HANDLE statusHandle = nullptr;

[[noreturn]] void failHard(const std::string &message)
{
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    std::abort();
}

} // namespace

std::wstring ServiceNameWide()
{
    return L"quorvelHelperService";
}

int HelperMain()
{
    std::wstring name = ServiceNameWide();
    SERVICE_TABLE_ENTRYW table[] = {{name.data(), &ServiceMain}, {nullptr, nullptr}};
    if (!StartServiceCtrlDispatcherW(table)) {
        const DWORD error = GetLastError();
        std::fprintf(stderr, "Error: StartServiceCtrlDispatcherW failed (os error %lu)\n",
                     static_cast<unsigned long>(error));
        return 1;
    }
    return 0;
}

void WINAPI ServiceMain(DWORD argc, LPWSTR *argv)
{
    // The service arguments carry nothing the helper uses.
    std::vector<std::string> arguments;
    for (DWORD i = 0; i < argc; ++i)
        arguments.push_back(narrow(argv[i]));
    (void)arguments;
    RunService();
}

DWORD WINAPI ControlHandler(DWORD control, DWORD, LPVOID, LPVOID)
{
    switch (control) {
    case SERVICE_CONTROL_STOP:
        // Takes the core slot's lock, so a start in progress finishes first
        // and its core is stopped too.
        coreControl().StopCore();
        ExitProcess(0);
    case SERVICE_CONTROL_INTERROGATE:
        return NO_ERROR;
    default:
        return ERROR_CALL_NOT_IMPLEMENTED;
    }
}

void RunService()
{
    const std::wstring name = ServiceNameWide();
    statusHandle = RegisterServiceCtrlHandlerExW(name.c_str(), &ControlHandler, nullptr);
    if (!statusHandle)
        return;
    SERVICE_STATUS status{};
    status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
    status.dwCurrentState = SERVICE_RUNNING;
    status.dwControlsAccepted = SERVICE_ACCEPT_STOP;
    status.dwWin32ExitCode = 0;
    status.dwServiceSpecificExitCode = 0;
    status.dwCheckPoint = 0;
    status.dwWaitHint = 0;
    if (!SetServiceStatus(statusHandle, &status))
        return;

    std::string error;
    const auto secret = loadSecretFile(narrow(SecretFilePath()), error);
    if (secret.empty())
        failHard("Error: " + error);

    static std::optional<HelperRoutes> routes;
    static std::optional<HelperServer> server;
    routes.emplace(coreControl(), secret);
    try {
        server.emplace(*routes, ServerOptions{build::kHelperHost, build::kHelperPort, 128, 0});
    } catch (const std::exception &e) {
        failHard(e.what());
    }
    server->start();
    // The worker threads serve until the process ends.
    for (;;)
        Sleep(INFINITE);
}

std::wstring SecretFilePath()
{
    wchar_t buffer[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(L"ProgramData", buffer, MAX_PATH);
    const std::wstring base = length > 0 && length < MAX_PATH ? std::wstring(buffer, length) : L"C:\\ProgramData";
    return base + L"\\quorvelHelperService\\helper-secret";
}

int CreateSecretMain()
{
    // The installing user: the owner of this (elevated) process's token.
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        std::fprintf(stderr, "Error: cannot read the process token (os error %lu)\n", GetLastError());
        return 1;
    }
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> userInfo(size);
    wchar_t *sid = nullptr;
    const bool haveUser = GetTokenInformation(token, TokenUser, userInfo.data(), size, &size)
        && ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER *>(userInfo.data())->User.Sid, &sid);
    CloseHandle(token);
    if (!haveUser) {
        std::fprintf(stderr, "Error: cannot find the installing user (os error %lu)\n", GetLastError());
        return 1;
    }
    // Protected list: full control for SYSTEM and Administrators, read for the user.
    const std::wstring sddl = L"D:P(A;;FA;;;SY)(A;;FA;;;BA)(A;;FR;;;" + std::wstring(sid) + L")";
    LocalFree(sid);
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr)) {
        std::fprintf(stderr, "Error: cannot build the access list (os error %lu)\n", GetLastError());
        return 1;
    }
    SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), descriptor, FALSE};
    const std::wstring path = SecretFilePath();
    const std::wstring folder = path.substr(0, path.rfind(L'\\'));
    CreateDirectoryW(folder.c_str(), nullptr);
    DeleteFileW(path.c_str()); // a new installation gets a new secret
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, &attributes, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    LocalFree(descriptor);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "Error: cannot create %s (os error %lu)\n", narrow(path).c_str(), GetLastError());
        return 1;
    }
    const std::string secret = generateSecret() + "\n";
    DWORD written = 0;
    const bool ok = WriteFile(file, secret.data(), static_cast<DWORD>(secret.size()), &written, nullptr)
        && written == secret.size() && FlushFileBuffers(file);
    CloseHandle(file);
    if (!ok) {
        std::fprintf(stderr, "Error: cannot write %s\n", narrow(path).c_str());
        DeleteFileW(path.c_str());
        return 1;
    }
    return 0;
}

} // namespace quorvel::service::windows
