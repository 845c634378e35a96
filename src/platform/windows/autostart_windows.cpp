// Windows: the value under the current user's Run key, approved in
// Explorer's StartupApproved\Run. Compiled only in the Windows build.
#include "platform/autostart.h"

#ifdef Q_OS_WIN
#include <windows.h>

#include <string>

namespace quorvel::platform {

namespace {

const wchar_t *kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t *kApprovedKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";

class RunKeyAutoLaunch final : public AutoLaunchFacility
{
public:
    RunKeyAutoLaunch(QString appName, QString executable)
        : m_name(appName.toStdWString()), m_value(windowsRunValue(executable).toStdWString())
    {
    }

    bool isEnabled() override
    {
        wchar_t text[1024] = {};
        DWORD bytes = sizeof(text);
        if (RegGetValueW(HKEY_CURRENT_USER, kRunKey, m_name.c_str(), RRF_RT_REG_SZ, nullptr, text, &bytes)
            != ERROR_SUCCESS)
            return false;
        if (m_value != text)
            return false;
        BYTE approved[12] = {};
        bytes = sizeof(approved);
        if (RegGetValueW(HKEY_CURRENT_USER, kApprovedKey, m_name.c_str(), RRF_RT_REG_BINARY, nullptr, approved,
                         &bytes)
            != ERROR_SUCCESS)
            return true; // no entry there means approved
        return (approved[0] & 1) == 0; // 02 (or 06) approved, 03 (or 07) switched off
    }

    bool enable() override
    {
        if (RegSetKeyValueW(HKEY_CURRENT_USER, kRunKey, m_name.c_str(), REG_SZ, m_value.c_str(),
                            static_cast<DWORD>((m_value.size() + 1) * sizeof(wchar_t)))
            != ERROR_SUCCESS)
            return false;
        const auto approved = windowsStartupApprovedEnabled();
        return RegSetKeyValueW(HKEY_CURRENT_USER, kApprovedKey, m_name.c_str(), REG_BINARY, approved.constData(),
                               static_cast<DWORD>(approved.size()))
            == ERROR_SUCCESS;
    }

    bool disable() override
    {
        const LSTATUS run = RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, m_name.c_str());
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kApprovedKey, m_name.c_str());
        return run == ERROR_SUCCESS || run == ERROR_FILE_NOT_FOUND;
    }

private:
    std::wstring m_name;
    std::wstring m_value;
};

} // namespace

std::unique_ptr<AutoLaunchFacility> makePlatformAutoLaunch(const QString &appName, const QString &executable)
{
    return std::make_unique<RunKeyAutoLaunch>(appName, executable);
}

} // namespace quorvel::platform
#endif
