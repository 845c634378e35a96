#include "app/desktop/elevated_entry.h"

#include "platform/helper_service.h"

#ifdef Q_OS_WIN
#include "common/app_path.h"
#endif

namespace quorvel::desktop {

ElevatedStep elevatedStepOf(const QStringList &arguments)
{
    const QString install = QString::fromLatin1(platform::kInstallServiceArgument);
    const QString replace = QString::fromLatin1(platform::kReplaceServiceArgument);
    if (arguments.size() == 2 && arguments.at(1) == install)
        return ElevatedStep::install;
    if (arguments.size() == 3 && arguments.at(1) == install && arguments.at(2) == replace)
        return ElevatedStep::replace;
    return ElevatedStep::none;
}

std::optional<int> runElevatedStep(const QStringList &arguments)
{
    const auto step = elevatedStepOf(arguments);
    if (step == ElevatedStep::none)
        return std::nullopt;
#ifdef Q_OS_WIN
    return platform::runElevatedServiceInstall(common::AppPath::instance().helperPath(), step == ElevatedStep::replace);
#else
    return std::nullopt;
#endif
}

} // namespace quorvel::desktop
