#pragma once
// Whether the privileged helper is installed and running, and its installation
// under elevation when the user switches TUN mode on.
#include "common/timer_source.h"
#include "enum/enums.h"
#include "platform/command_runner.h"
#include "platform/helper_client.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace quorvel::platform {

inline constexpr const char *kHelperServiceName = "quorvelHelperService";

/// The outcome of asking for the helper, in this order.
enum class AuthorizeCode { none, success, error };

/// What the service manager of the system says about the helper service.
enum class ServiceManagerState { notInstalled, stopped, running };

/// The system's service manager and the elevated installation.
class HelperServiceManager
{
public:
    virtual ~HelperServiceManager() = default;
    /// Errors of running the query pass on to the caller.
    [[nodiscard]] virtual QCoro::Task<ServiceManagerState> queryService() = 0;
    /// Installs (or, with `replace`, replaces) the service and starts it, behind
    /// the system's elevation prompt. True when the elevated step ran.
    [[nodiscard]] virtual QCoro::Task<bool> installService(bool replace) = 0;
};

/// The platform's manager for the helper next to the client executable.
[[nodiscard]] std::unique_ptr<HelperServiceManager> makePlatformHelperServiceManager(const QString &helperPath);

/// The text of the Windows install command (the argument text of cmd.exe),
/// as it is shown and logged. The installation itself uses the service
/// control manager API, not this text.
[[nodiscard]] QString registerServiceCommandText(const QString &helperPath, bool replace);

/// `systemctl show --property=LoadState,ActiveState` output to a state.
[[nodiscard]] ServiceManagerState parseSystemctlShow(const QString &output);

/// The argument vector after `pkexec`: a fixed script run by /bin/sh, the
/// paths and the user name as its positional parameters (never part of the
/// script), so no file name can change what runs as root.
[[nodiscard]] QStringList pkexecInstallArguments(const QString &helperPath, const QString &unitPath,
                                                 const QString &userName);

/// `Windows.checkService`, `registerService`, `System.checkIsAdmin` and `authorizeCore`.
class HelperService
{
public:
    HelperService(HelperServiceManager &manager, std::function<QCoro::Task<bool>()> ping,
                  common::TimerSource &timers);

    [[nodiscard]] QCoro::Task<models::WindowsHelperServiceStatus> checkService();
    /// True when the service runs afterwards.
    [[nodiscard]] QCoro::Task<bool> registerService();
    [[nodiscard]] QCoro::Task<bool> checkIsAdmin();
    [[nodiscard]] QCoro::Task<AuthorizeCode> authorizeCore();

private:
    HelperServiceManager &m_manager;
    std::function<QCoro::Task<bool>()> m_ping;
    common::TimerSource &m_timers;
};

#ifndef Q_OS_WIN
/// Linux: systemd for the state, pkexec for the installation.
class SystemdHelperServiceManager final : public HelperServiceManager
{
public:
    SystemdHelperServiceManager(QString helperPath, QString unitPath, QString userName,
                                CommandRunner &runner = ProcessCommandRunner::instance());
    [[nodiscard]] QCoro::Task<ServiceManagerState> queryService() override;
    [[nodiscard]] QCoro::Task<bool> installService(bool replace) override;

private:
    QString m_helperPath;
    QString m_unitPath;
    QString m_userName;
    CommandRunner &m_runner;
};
#endif

#ifdef Q_OS_WIN
/// The elevated step of the Windows installation, run by the client's own
/// executable started elevated with kInstallServiceArgument: creates (or
/// replaces) the service through the service control manager, starts it and
/// makes the installation's secret. Returns the process exit code.
int runElevatedServiceInstall(const QString &helperPath, bool replace);
#endif
inline constexpr const char *kInstallServiceArgument = "--install-helper-service";
inline constexpr const char *kReplaceServiceArgument = "--replace";

} // namespace quorvel::platform
