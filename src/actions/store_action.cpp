#include "actions/store_action.h"
#include "actions/action_log.h"

#include "actions/system_action.h"

#include "common/app_path.h"
#include "common/common_print.h"
#include "common/file_ext.h"
#include "common/preferences.h"
#include "core/bridge/background_tasks.h"
#include "database/database.h"
#include "providers/database_lists.h"
#include "providers/settings_providers.h"

#include <QFileInfo>

#include <vector>

#include <qcoro/qcorofuture.h>

namespace quorvel::actions {

QCoro::Task<bool> AppStoreServices::saveConfig(models::Config config)
{
    auto saveConfigCall = m_preferences.saveConfig(std::move(config));
    co_return co_await saveConfigCall;
}

void AppStoreServices::clearPreferences()
{
    m_preferences.clearPreferences();
}

QCoro::Task<> AppStoreServices::closeDatabase()
{
    auto closeCall = m_database.close();
    co_await closeCall;
}

StoreAction::StoreAction() = default;
StoreAction::~StoreAction() = default;

providers::SettingsPersistence &StoreAction::persistence()
{
    if (!m_persistence) {
        auto saver = [this, alive = aliveToken()](models::Config config) -> QCoro::Task<bool> {
            // A reset in progress owns the settings store: a late save would
            // bring back what it just removed.
            if (alive.expired() || m_clearing)
                co_return false;
            const auto services = container().read(storeServicesProvider);
            auto saveConfigCall = services->saveConfig(std::move(config));
            co_return co_await saveConfigCall;
        };
        m_persistence = std::make_unique<providers::SettingsPersistence>(container(), std::move(saver));
    }
    return *m_persistence;
}

void StoreAction::savePreferencesDebounce()
{
    if (m_clearing)
        return;
    persistence().saveDebounce();
}

QCoro::Task<bool> StoreAction::savePreferencesNow()
{
    auto saveNowCall = persistence().saveNow();
    co_return co_await saveNowCall;
}

QCoro::Task<> StoreAction::flushPreferences()
{
    auto flushCall = persistence().flush();
    co_await flushCall;
}

QCoro::Task<> StoreAction::handleClear()
{
    const auto alive = aliveToken();
    m_clearing = true;
    persistence().cancelPending();
    const auto services = container().read(storeServicesProvider);

    services->clearPreferences();
    log(QStringLiteral("clear preferences"));
    try {
        auto closeDatabaseCall = services->closeDatabase();
        co_await closeDatabaseCall;
    } catch (const std::exception &e) {
        log(QStringLiteral("close database failed: %1").arg(QString::fromUtf8(e.what())), models::LogLevel::warning);
    }
    if (alive.expired())
        co_return;

    const auto &paths = services->paths();
    // The final configuration and the override scripts are user data as much
    // as the profiles are: a reset leaves none of them behind.
    const QStringList targets{paths.databasePath(), paths.profilesPath(), paths.getIconsCacheDir(),
                              paths.configFilePath(), paths.scriptsDirPath()};
    for (const auto &path : targets) {
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink())
            continue;
        try {
            common::FileExt::safeDelete(path, info.isDir() && !info.isSymLink());
        } catch (const std::exception &e) {
            log(QStringLiteral("delete %1 failed: %2").arg(path, QString::fromUtf8(e.what())),
                models::LogLevel::warning);
        }
    }

    services->clearPreferences();
    auto exit = container().notifier(systemActionProvider)->handleExit();
    Q_UNUSED(exit);
}

QCoro::Task<> StoreAction::shakingStore()
{
    const auto alive = aliveToken();
    core::LeftoverScanInput input;
    input.homeDir = container().read(storeServicesProvider)->paths().homeDirPath();
    for (const auto &profile : container().read(providers::profilesProvider))
        input.profileIds.insert(profile.id);
    auto scriptsFuture = container().future(providers::scriptsProvider);
    const auto scripts = co_await scriptsFuture;
    if (alive.expired())
        co_return;
    for (const auto &script : scripts)
        input.scriptIds.insert(script.id);

    auto shaking = core::shakingProfileTask(std::move(input));
    const auto paths = co_await shaking;
    if (alive.expired() || paths.isEmpty())
        co_return;
    std::vector<QCoro::Task<QString>> deletions;
    for (const auto &path : paths)
        deletions.push_back(core().deleteFile(path));
    QString firstError;
    for (auto &deletion : deletions) {
        const QString reply = co_await std::move(deletion);
        if (firstError.isEmpty() && !reply.isEmpty())
            firstError = reply;
    }
    if (!firstError.isEmpty())
        throw std::runtime_error(firstError.toStdString());
}

const st::Computed<std::shared_ptr<StoreServices>> storeServicesProvider{
    "storeServicesProvider", st::Lifetime::KeepAlive,
    providers::detail::mustBeOverridden<std::shared_ptr<StoreServices>>("storeServicesProvider")};
const st::NotifierProvider<StoreAction> storeActionProvider{"storeActionProvider", st::Lifetime::KeepAlive};

} // namespace quorvel::actions

#include "moc_store_action.cpp"
