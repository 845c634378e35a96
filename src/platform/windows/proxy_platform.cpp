// Windows: the current user's Internet Settings through WinINet (which also tells
// running programs about the change) and read back through the registry API.
// Written against the Win32 API; compiled only in the Windows build.
#include "platform/system_proxy.h"

#ifdef Q_OS_WIN
#include <windows.h>
#include <wininet.h>

#include <string>
#include <vector>

namespace quorvel::platform {

namespace {

const wchar_t *kInternetSettings = L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

bool applyOptions(DWORD flags, const std::wstring *server, const std::wstring *bypass)
{
    std::vector<INTERNET_PER_CONN_OPTIONW> options(1);
    options[0].dwOption = INTERNET_PER_CONN_FLAGS;
    options[0].Value.dwValue = flags;
    if (server) {
        INTERNET_PER_CONN_OPTIONW option{};
        option.dwOption = INTERNET_PER_CONN_PROXY_SERVER;
        option.Value.pszValue = const_cast<wchar_t *>(server->c_str());
        options.push_back(option);
    }
    if (bypass) {
        INTERNET_PER_CONN_OPTIONW option{};
        option.dwOption = INTERNET_PER_CONN_PROXY_BYPASS;
        option.Value.pszValue = const_cast<wchar_t *>(bypass->c_str());
        options.push_back(option);
    }
    INTERNET_PER_CONN_OPTION_LISTW list{};
    list.dwSize = sizeof(list);
    list.pszConnection = nullptr; // the LAN settings, which every connection without its own uses
    list.dwOptionCount = static_cast<DWORD>(options.size());
    list.pOptions = options.data();
    if (!InternetSetOptionW(nullptr, INTERNET_OPTION_PER_CONNECTION_OPTION, &list, sizeof(list)))
        return false;
    InternetSetOptionW(nullptr, INTERNET_OPTION_SETTINGS_CHANGED, nullptr, 0);
    InternetSetOptionW(nullptr, INTERNET_OPTION_REFRESH, nullptr, 0);
    return true;
}

class WinInetProxyPlatform final : public ProxyPlatform
{
public:
    QCoro::Task<std::optional<bool>> startProxy(int port, QStringList bypassDomain) override
    {
        const std::wstring server =
            (QString::fromLatin1(kProxyLoopbackHost) + u':' + QString::number(port)).toStdWString();
        const std::wstring bypass = bypassDomain.join(u';').toStdWString();
        co_return applyOptions(PROXY_TYPE_DIRECT | PROXY_TYPE_PROXY, &server, &bypass);
    }

    QCoro::Task<std::optional<bool>> stopProxy() override
    {
        co_return applyOptions(PROXY_TYPE_DIRECT, nullptr, nullptr);
    }

    QCoro::Task<std::optional<WindowsProxySettings>> readSettings() override
    {
        DWORD enable = 0;
        DWORD size = sizeof(enable);
        const LSTATUS enableStatus = RegGetValueW(HKEY_CURRENT_USER, kInternetSettings, L"ProxyEnable",
                                                  RRF_RT_REG_DWORD, nullptr, &enable, &size);
        std::optional<QString> server;
        DWORD bytes = 0;
        LSTATUS serverStatus = RegGetValueW(HKEY_CURRENT_USER, kInternetSettings, L"ProxyServer", RRF_RT_REG_SZ,
                                            nullptr, nullptr, &bytes);
        if (serverStatus == ERROR_SUCCESS) {
            std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
            bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
            serverStatus = RegGetValueW(HKEY_CURRENT_USER, kInternetSettings, L"ProxyServer", RRF_RT_REG_SZ,
                                        nullptr, text.data(), &bytes);
            if (serverStatus == ERROR_SUCCESS)
                server = QString::fromWCharArray(text.c_str()).trimmed();
        }
        if (enableStatus != ERROR_SUCCESS && serverStatus != ERROR_SUCCESS)
            co_return std::nullopt;
        co_return WindowsProxySettings{enableStatus == ERROR_SUCCESS && enable > 0, server};
    }
};

} // namespace

std::unique_ptr<ProxyPlatform> makePlatformProxy()
{
    return std::make_unique<WinInetProxyPlatform>();
}

} // namespace quorvel::platform
#endif
