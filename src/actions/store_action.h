// The debounced save of the settings, the reset of all application data and
// the removal of leftover files.
#pragma once

#include "actions/action_base.h"

#include "models/config.h"

#include <memory>

namespace quorvel::common {
class AppPath;
class Preferences;
} // namespace quorvel::common
namespace quorvel::database {
class Database;
}
namespace quorvel::providers {
class SettingsPersistence;
}

namespace quorvel::actions {

/// The stores the data actions write and wipe: the settings store, the
/// database and the home folder's paths.
class StoreServices
{
public:
    virtual ~StoreServices() = default;
    /// Writes the settings under "config"; false when the store cannot be written.
    virtual QCoro::Task<bool> saveConfig(models::Config config) = 0;
    /// Removes every key of the client from the settings store.
    virtual void clearPreferences() = 0;
    /// Ends the database connection; later statements fail.
    virtual QCoro::Task<> closeDatabase() = 0;
    [[nodiscard]] virtual const common::AppPath &paths() const = 0;
};

/// The real stores.
class AppStoreServices final : public StoreServices
{
public:
    AppStoreServices(common::Preferences &preferences, database::Database &database, const common::AppPath &paths)
        : m_preferences(preferences), m_database(database), m_paths(paths)
    {
    }
    QCoro::Task<bool> saveConfig(models::Config config) override;
    void clearPreferences() override;
    QCoro::Task<> closeDatabase() override;
    [[nodiscard]] const common::AppPath &paths() const override { return m_paths; }

private:
    common::Preferences &m_preferences;
    database::Database &m_database;
    const common::AppPath &m_paths;
};

extern const st::Computed<std::shared_ptr<StoreServices>> storeServicesProvider;

class StoreAction : public ActionBase
{
    Q_OBJECT
public:
    StoreAction();
    ~StoreAction() override;

    /// Saves the settings 600 ms after the last call (tag savePreferences).
    Q_INVOKABLE void savePreferencesDebounce();
    /// Saves the settings at once.
    QCoro::Task<bool> savePreferencesNow();
    /// Writes a pending debounced save now (the exit path); nothing when none is pending.
    QCoro::Task<> flushPreferences();
    /// Resets all application data and ends the process.
    QCoro::Task<> handleClear();
    QCoro::Task<> shakingStore();

    /// True once a reset began: from then on the settings are never written again.
    [[nodiscard]] bool isClearing() const { return m_clearing; }

private:
    providers::SettingsPersistence &persistence();

    std::unique_ptr<providers::SettingsPersistence> m_persistence;
    bool m_clearing = false;
};

extern const st::NotifierProvider<StoreAction> storeActionProvider;

} // namespace quorvel::actions
