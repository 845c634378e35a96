#include "platform/helper_service.h"

#include "common/common_print.h"
#include "common/completion.h"
#include "common/debouncer.h"

namespace quorvel::platform {

using models::WindowsHelperServiceStatus;

QString registerServiceCommandText(const QString &helperPath, bool replace)
{
    QStringList words{QStringLiteral("/c")};
    if (replace) {
        words << QStringLiteral("taskkill") << QStringLiteral("/F") << QStringLiteral("/IM")
              << QStringLiteral("quorvelHelperService.exe & sc") << QStringLiteral("delete")
              << QStringLiteral("quorvelHelperService") << QStringLiteral("&");
    }
    words << QStringLiteral("sc") << QStringLiteral("create") << QStringLiteral("quorvelHelperService");
    words << QStringLiteral("binPath= \"") + helperPath + u'"';
    words << QStringLiteral("start= auto") << QStringLiteral("&&") << QStringLiteral("sc") << QStringLiteral("start")
          << QStringLiteral("quorvelHelperService");
    return words.join(u' ');
}

ServiceManagerState parseSystemctlShow(const QString &output)
{
    QString load, active;
    for (const auto &line : output.split(u'\n')) {
        const auto trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("LoadState=")))
            load = trimmed.mid(10);
        else if (trimmed.startsWith(QLatin1String("ActiveState=")))
            active = trimmed.mid(12);
    }
    if (load.isEmpty() || load == QLatin1String("not-found"))
        return ServiceManagerState::notInstalled;
    return active == QLatin1String("active") ? ServiceManagerState::running : ServiceManagerState::stopped;
}

QStringList pkexecInstallArguments(const QString &helperPath, const QString &unitPath, const QString &userName)
{
    // Only "$1".."$3" carry outside values; the script itself never changes.
    static const QString script = QStringLiteral(
        "set -e; "
        "install -D -m 0755 \"$1\" /usr/libexec/quorvel/quorvelHelperService; "
        "/usr/libexec/quorvel/quorvelHelperService --create-secret \"$3\"; "
        "install -D -m 0644 \"$2\" /etc/systemd/system/quorvelHelperService.service; "
        "systemctl daemon-reload; "
        "systemctl enable quorvelHelperService; "
        "systemctl restart quorvelHelperService");
    return {QStringLiteral("/bin/sh"), QStringLiteral("-c"), script, QStringLiteral("sh"), helperPath, unitPath,
            userName};
}

// ---------------------------------------------------------------------------

HelperService::HelperService(HelperServiceManager &manager, std::function<QCoro::Task<bool>()> ping,
                             common::TimerSource &timers)
    : m_manager(manager), m_ping(std::move(ping)), m_timers(timers)
{
}

QCoro::Task<WindowsHelperServiceStatus> HelperService::checkService()
{
    const auto state = co_await m_manager.queryService();
    if (state == ServiceManagerState::notInstalled)
        co_return WindowsHelperServiceStatus::none;
    if (state != ServiceManagerState::running)
        co_return WindowsHelperServiceStatus::presence;
    // GCC 12 mishandles co_await inside && and ?:, so each wait is its own statement.
    const bool answers = co_await m_ping();
    co_return answers ? WindowsHelperServiceStatus::running : WindowsHelperServiceStatus::presence;
}

QCoro::Task<bool> HelperService::checkIsAdmin()
{
    const auto status = co_await checkService();
    co_return status == WindowsHelperServiceStatus::running;
}

QCoro::Task<bool> HelperService::registerService()
{
    const auto status = co_await checkService();
    if (status == WindowsHelperServiceStatus::running)
        co_return true;
    const bool ran = co_await m_manager.installService(status == WindowsHelperServiceStatus::presence);
    co_await common::sleepFor(m_timers, std::chrono::milliseconds(300));
    const auto last = co_await common::retry<WindowsHelperServiceStatus>(
        [this] { return checkService(); },
        [](const WindowsHelperServiceStatus &s) { return s != WindowsHelperServiceStatus::running; }, m_timers,
        std::chrono::seconds(1), 5);
    co_return ran && last == WindowsHelperServiceStatus::running;
}

QCoro::Task<AuthorizeCode> HelperService::authorizeCore()
{
    const bool admin = co_await checkIsAdmin();
    if (admin)
        co_return AuthorizeCode::none;
    const bool registered = co_await registerService();
    co_return registered ? AuthorizeCode::success : AuthorizeCode::error;
}

} // namespace quorvel::platform
