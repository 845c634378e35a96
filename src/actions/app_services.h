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

extern const st::Computed<std::shared_ptr<common::AppPath>> appPathProvider;

extern const st::Computed<std::shared_ptr<common::ProfileService>> profileServiceProvider;

/// "Quorvel/v<version> ..." of the running application.
extern const st::Computed<QString> packageUserAgentProvider;

} // namespace quorvel::actions
