#include "platform/url_scheme.h"

#include "common/common_print.h"
#include "common/file_ext.h"
#include "platform/desktop_entry.h"

#include <quorvel/build_settings.h>

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <qcoro/qcorotask.h>

namespace quorvel::platform {

XdgUrlSchemeRegistrar::XdgUrlSchemeRegistrar(QString applicationsFolder, QString executable, CommandRunner &runner)
    : m_folder(std::move(applicationsFolder)), m_executable(std::move(executable)), m_runner(runner)
{
}

QCoro::Task<void> XdgUrlSchemeRegistrar::registerSchemes(QStringList schemes)
{
    QDir().mkpath(m_folder);
    const auto text = urlHandlerDesktopEntry(QString::fromLatin1(build::kAppName), m_executable, schemes);
    common::FileExt::writeAtomically(QDir(m_folder).filePath(QLatin1String(kEntryName)), text.toUtf8());
    for (const auto &scheme : schemes) {
        QStringList arguments{QStringLiteral("default"), QLatin1String(kEntryName),
                              QStringLiteral("x-scheme-handler/") + scheme};
        try {
            const auto result = co_await m_runner.run(QStringLiteral("xdg-mime"), std::move(arguments));
            if (result.exitCode != 0)
                common::commonPrint().log(QStringLiteral("xdg-mime could not register ") + scheme,
                                          models::LogLevel::warning);
        } catch (const CommandStartError &error) {
            common::commonPrint().log(QString::fromUtf8(error.what()), models::LogLevel::warning);
            co_return;
        }
    }
}

std::unique_ptr<UrlSchemeRegistrar> makePlatformUrlSchemeRegistrar()
{
    return std::make_unique<XdgUrlSchemeRegistrar>(
        QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation),
        QCoreApplication::applicationFilePath());
}

} // namespace quorvel::platform
