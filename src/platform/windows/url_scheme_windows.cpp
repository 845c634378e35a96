// Windows: the scheme keys under HKEY_CURRENT_USER\Software\Classes, written
// through the registry API. Compiled only in the Windows build.
#include "platform/url_scheme.h"

#ifdef Q_OS_WIN
#include <windows.h>

#include <QCoreApplication>
#include <QDir>

#include <stdexcept>

namespace quorvel::platform {

namespace {

void setValue(const RegistryValue &value)
{
    HKEY key = nullptr;
    LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, reinterpret_cast<LPCWSTR>(value.key.utf16()), 0, nullptr,
                                     0, KEY_SET_VALUE, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS)
        throw std::runtime_error("cannot create the registry key " + value.key.toStdString());
    const auto bytes = static_cast<DWORD>((value.value.size() + 1) * sizeof(wchar_t));
    status = RegSetValueExW(key, value.name.isEmpty() ? nullptr : reinterpret_cast<LPCWSTR>(value.name.utf16()), 0,
                            REG_SZ, reinterpret_cast<const BYTE *>(value.value.utf16()), bytes);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS)
        throw std::runtime_error("cannot write the registry value " + value.key.toStdString());
}

class RegistryUrlSchemeRegistrar final : public UrlSchemeRegistrar
{
public:
    QCoro::Task<void> registerSchemes(QStringList schemes) override
    {
        const auto executable = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
        for (const auto &scheme : schemes) {
            for (const auto &value : protocolRegistryValues(scheme, executable))
                setValue(value);
        }
        co_return;
    }
};

} // namespace

std::unique_ptr<UrlSchemeRegistrar> makePlatformUrlSchemeRegistrar()
{
    return std::make_unique<RegistryUrlSchemeRegistrar>();
}

} // namespace quorvel::platform
#endif
