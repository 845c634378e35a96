// The application's file services the actions share: the paths of the home
// folder and the profile file operations (download, validation, scripts),
// and the default User-Agent the core is given for its own downloads.
#pragma once

#include "common/app_path.h"
#include "common/profile_service.h"
#include "common/request.h"
#include "providers/services.h"

#include <QCoreApplication>

#include <memory>

namespace quorvel::actions {

namespace st = quorvel::state;

inline const st::Computed<std::shared_ptr<common::AppPath>> appPathProvider{
    "appPathProvider", st::Lifetime::KeepAlive,
    providers::detail::mustBeOverridden<std::shared_ptr<common::AppPath>>("appPathProvider")};

inline const st::Computed<std::shared_ptr<common::ProfileService>> profileServiceProvider{
    "profileServiceProvider", st::Lifetime::KeepAlive,
    providers::detail::mustBeOverridden<std::shared_ptr<common::ProfileService>>("profileServiceProvider")};

/// "Quorvel/v<version> ..." of the running application.
inline const st::Computed<QString> packageUserAgentProvider{
    "packageUserAgentProvider", st::Lifetime::KeepAlive,
    [](st::Ref &) { return common::packageUserAgent(QCoreApplication::applicationVersion()); }};

} // namespace quorvel::actions
