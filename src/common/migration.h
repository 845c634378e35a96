#pragma once

#include "common/preferences.h"
#include "models/config.h"
#include "models/migration_data.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace quorvel::common {

/// Brings stored data of older layouts into the present one at start-up:
/// settings into the present keys, profiles, scripts and rules into database
/// rows with snowflake ids, script texts into files and profile files under
/// the new ids.
class Migration
{
public:
    static constexpr int currentVersion = 1;

    /// Given the converted data, stores it and gives the settings to start with.
    using Callback = std::function<QCoro::Task<models::Config>(models::MigrationData)>;

    Migration(Preferences &preferences, QString homePath);

    /// The settings to start with. On the conversion path the callback runs
    /// once; then the settings it returns, version 1 and the removal of the
    /// legacy core settings are written in one atomic store write. Any failure
    /// propagates and leaves the stored version as it was; a stored version
    /// that cannot be read fails as damaged data.
    [[nodiscard]] QCoro::Task<models::Config> migrationIfNeeded(std::optional<models::Json> map, Callback callback);

    /// The version read at start-up (0 also for data that turned out old).
    [[nodiscard]] int oldVersion() const { return m_oldVersion; }

    /// The conversion itself, on the calling thread. Throws on malformed old
    /// data or a file-system error.
    [[nodiscard]] static models::MigrationData oldToNow(models::Json map, const QString &homePath);

    /// The conversion in a short-lived background worker.
    [[nodiscard]] QCoro::Task<models::MigrationData> oldToNowTask(models::Json map);

private:
    Preferences &m_preferences;
    QString m_homePath;
    int m_oldVersion = 0;
};

} // namespace quorvel::common
