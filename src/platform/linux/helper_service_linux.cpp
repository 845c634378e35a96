#include "platform/helper_service.h"

#include "common/common_print.h"

#include <QDir>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

namespace quorvel::platform {

SystemdHelperServiceManager::SystemdHelperServiceManager(QString helperPath, QString unitPath, QString userName,
                                                         CommandRunner &runner)
    : m_helperPath(std::move(helperPath)), m_unitPath(std::move(unitPath)), m_userName(std::move(userName)),
      m_runner(runner)
{
}

QCoro::Task<ServiceManagerState> SystemdHelperServiceManager::queryService()
{
    QStringList arguments{QStringLiteral("show"), QString::fromLatin1(kHelperServiceName),
                          QStringLiteral("--property=LoadState,ActiveState")};
    const auto result = co_await m_runner.run(QStringLiteral("systemctl"), std::move(arguments));
    if (result.exitCode != 0)
        co_return ServiceManagerState::notInstalled;
    co_return parseSystemctlShow(QString::fromUtf8(result.standardOutput));
}

QCoro::Task<bool> SystemdHelperServiceManager::installService(bool replace)
{
    Q_UNUSED(replace); // the script replaces whatever is installed
    auto arguments = pkexecInstallArguments(m_helperPath, m_unitPath, m_userName);
    int code = -1;
    try {
        const auto result = co_await m_runner.run(QStringLiteral("pkexec"), std::move(arguments));
        code = result.exitCode;
    } catch (const CommandStartError &error) {
        common::commonPrint().log(QString::fromUtf8(error.what()), models::LogLevel::warning);
    }
    // 126: the user dismissed the prompt; 127: not authorised.
    common::commonPrint().log(QStringLiteral("pkexec helper install: %1 resultCode:%2").arg(m_helperPath).arg(code),
                              models::LogLevel::warning);
    co_return code == 0;
}

std::unique_ptr<HelperServiceManager> makePlatformHelperServiceManager(const QString &helperPath)
{
    QString user;
    if (const passwd *entry = ::getpwuid(::geteuid()))
        user = QString::fromLocal8Bit(entry->pw_name);
    const auto unitPath = QFileInfo(helperPath).dir().filePath(QString::fromLatin1(kHelperServiceName) + QStringLiteral(".service"));
    return std::make_unique<SystemdHelperServiceManager>(helperPath, unitPath, user);
}

} // namespace quorvel::platform
