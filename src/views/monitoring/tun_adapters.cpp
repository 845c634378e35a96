#include "views/monitoring/tun_adapters.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <stdexcept>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace quorvel::monitoring {

namespace {

// The names the client's TUN device and the drivers it uses go by.
const QRegularExpression &tunNamePattern()
{
    static const QRegularExpression pattern(QStringLiteral("Quorvel|Mihomo|Wintun|Meta"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

QString readFirstLine(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readLine()).trimmed();
}

} // namespace

QString windowsPowerShellPath(const QString &systemDirectory)
{
    // The system folder as Windows reports it, not as an environment variable
    // says: a changed variable must not choose the program that runs.
    const QString system = systemDirectory.isEmpty() ? QStringLiteral("C:\\Windows\\System32") : systemDirectory;
    return system + QStringLiteral("\\WindowsPowerShell\\v1.0\\powershell.exe");
}

QStringList tunListingArguments()
{
    const QString script = QStringList{
        QStringLiteral("Get-NetAdapter -IncludeHidden | Where-Object {"),
        QStringLiteral("            $_.Name -match 'Quorvel|Mihomo|Wintun|Meta' -or"),
        QStringLiteral("            $_.InterfaceDescription -match 'Quorvel|Mihomo|Wintun|Meta Tunnel'"),
        QStringLiteral("          } | Select-Object Name,InterfaceDescription,Status | Format-Table -HideTableHeaders"),
    }.join(QLatin1Char('\n'));
    return {QStringLiteral("-NoProfile"), QStringLiteral("-NonInteractive"), QStringLiteral("-Command"), script};
}

PowerShellTunAdapterLister::PowerShellTunAdapterLister(QString powerShell, platform::CommandRunner &runner)
    : m_powerShell(std::move(powerShell)), m_runner(runner)
{
}

QCoro::Task<QString> PowerShellTunAdapterLister::listAdapters()
{
    // Only the standard output counts: PowerShell writes progress and warnings
    // to the error output even when the listing is fine.
    const platform::CommandResult result = co_await m_runner.run(m_powerShell, tunListingArguments());
    co_return QString::fromUtf8(result.standardOutput);
}

SysfsTunAdapterLister::SysfsTunAdapterLister(QString netRoot) : m_netRoot(std::move(netRoot)) {}

QString SysfsTunAdapterLister::listing() const
{
    QDir root(m_netRoot);
    if (!root.exists()) {
        throw std::runtime_error("network devices not readable: " + m_netRoot.toStdString());
    }
    QStringList lines;
    const QStringList names = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QString &name : names) {
        if (!tunNamePattern().match(name).hasMatch()) {
            continue;
        }
        const QString device = root.filePath(name);
        const QString kind = QFile::exists(device + QStringLiteral("/tun_flags")) ? QStringLiteral("TUN")
                                                                                   : QStringLiteral("Adapter");
        // A TUN device reports "unknown" while it carries traffic; only "down"
        // means it is not connected.
        const QString state = readFirstLine(device + QStringLiteral("/operstate"));
        const QString status = state == QLatin1String("down") ? QStringLiteral("Disconnected") : QStringLiteral("Up");
        lines.append(QStringLiteral("%1 %2 %3").arg(name, kind, status));
    }
    return lines.join(QLatin1Char('\n'));
}

QCoro::Task<QString> SysfsTunAdapterLister::listAdapters()
{
    co_return listing();
}

std::shared_ptr<TunAdapterLister> makePlatformTunAdapterLister()
{
#ifdef Q_OS_WIN
    static platform::ProcessCommandRunner runner(kTunListingLimit);
    wchar_t system[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(system, MAX_PATH);
    const QString systemDirectory =
        length > 0 && length < MAX_PATH ? QString::fromWCharArray(system, int(length)) : QString();
    return std::make_shared<PowerShellTunAdapterLister>(windowsPowerShellPath(systemDirectory), runner);
#else
    return std::make_shared<SysfsTunAdapterLister>();
#endif
}

} // namespace quorvel::monitoring
