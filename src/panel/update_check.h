#pragma once
// The update check: the panel's version record, keyed by the user's subscribe token,
// against the running version.
#include "panel/auth_service.h"

#include <QString>

#include <optional>

namespace quorvel::panel {

/// What a check found. `update` is the record the update dialog shows ("tag_name",
/// "body", "download_url"); without it, `failure` tells a check that could not be
/// made (so a check the user asked for says so instead of "already the latest").
struct QuorvelUpdateCheck
{
    std::optional<Json> update;
    std::optional<QString> failure;
};

/// The name of the platform the client runs on: "windows", "macos", "linux" or "android".
[[nodiscard]] QString quorvelPlatformName();

/// The dialog record of a version record, or none when it lists no newer version.
/// Throws std::invalid_argument when a version cannot be compared. The download
/// address is kept only when it is an http or https address.
[[nodiscard]] std::optional<Json> _readUpdateRecord(const Json &record, const QString &runningVersion,
                                                    const QString &platform);

/// Never fails: a failure is logged ("checkForUpdate failed", warning) and returned
/// as its user text.
QCoro::Task<QuorvelUpdateCheck> checkForUpdate(QuorvelAuthService &service, QString runningVersion);

} // namespace quorvel::panel
