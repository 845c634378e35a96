// A container for the proxies, profiles, system, store, common and theme
// actions: the shared action fakes, the in-memory database, and fakes of the
// profile sources, the stores and the update check. The settings the actions
// change are kept alive (as the settings listener keeps them in the client).
#pragma once

#include "action_harness.h"

#include "../providers/fakes.h"

#include "actions/common_action.h"
#include "actions/profiles_action.h"
#include "actions/proxies_action.h"
#include "actions/setup_action.h"
#include "actions/store_action.h"
#include "actions/system_action.h"
#include "actions/theme_action.h"

#include "common/app_path.h"
#include "common/common_print.h"
#include "common/completion.h"
#include "common/profile_service.h"
#include "common/wait_for_task.h"
#include "providers/database_lists.h"
#include "providers/derived_state.h"
#include "providers/network_detection.h"
#include "providers/runtime_providers.h"
#include "providers/settings_providers.h"
#include "providers/view_providers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <mutex>

namespace quorvel::actions::testing {

/// The log lines written while it lives.
class LogCapture
{
public:
    LogCapture()
    {
        common::CommonPrint::instance().attach([this](models::LogLevel level, const QString &line) {
            std::lock_guard lock(m_mutex);
            m_lines.append({level, line});
        });
    }
    ~LogCapture() { common::CommonPrint::instance().detach(); }
    [[nodiscard]] bool contains(const QString &text, std::optional<models::LogLevel> level = std::nullopt) const
    {
        std::lock_guard lock(m_mutex);
        for (const auto &[l, line] : m_lines)
            if (line.contains(text) && (!level || *level == l))
                return true;
        return false;
    }
    [[nodiscard]] int count(const QString &text) const
    {
        std::lock_guard lock(m_mutex);
        int n = 0;
        for (const auto &entry : m_lines)
            n += entry.second.contains(text) ? 1 : 0;
        return n;
    }

private:
    mutable std::mutex m_mutex;
    QList<QPair<models::LogLevel, QString>> m_lines;
};

class FakeStoreServices final : public StoreServices
{
public:
    explicit FakeStoreServices(const QString &home)
        : m_paths(common::AppPath::Roots{home, home + "/downloads", home + "/tmp", home + "/cache", home})
    {
    }
    QCoro::Task<bool> saveConfig(models::Config config) override
    {
        saved.append(config);
        co_return saveResult;
    }
    void clearPreferences() override { ++clears; }
    QCoro::Task<> closeDatabase() override
    {
        ++closes;
        if (closeFails)
            throw std::runtime_error("database busy");
        co_return;
    }
    [[nodiscard]] const common::AppPath &paths() const override { return m_paths; }

    QList<models::Config> saved;
    bool saveResult = true;
    int clears = 0;
    int closes = 0;
    bool closeFails = false;

private:
    common::AppPath m_paths;
};

/// Downloads and file writes in memory. A download of an address without a
/// reply fails; `gates` holds a download open until the test releases it.
class FakeProfileSources final : public ProfileSources
{
public:
    explicit FakeProfileSources(const QString &home)
        : m_paths(common::AppPath::Roots{home, home + "/downloads", home + "/tmp", home + "/cache", home})
    {
    }

    QCoro::Task<provider::QuorvelDownloadedProfile> downloadProfile(QString url) override
    {
        calls.append(QStringLiteral("download ") + url);
        if (auto gate = gates.find(url); gate != gates.end()) {
            auto completion = gate->second;
            co_await completion.wait();
        }
        auto it = downloads.find(url);
        if (it == downloads.end())
            throw std::runtime_error("download failed: " + url.toStdString());
        co_return it->second;
    }
    [[nodiscard]] bool hasSession() const override { return session; }
    QCoro::Task<bool> restoreSession() override
    {
        calls.append(QStringLiteral("restoreSession"));
        if (restoredSession)
            session = true;
        co_return session;
    }
    QCoro::Task<> ensureApiConfig() override
    {
        calls.append(QStringLiteral("ensureApiConfig"));
        if (ensureFails)
            throw std::runtime_error("mirrors unreachable");
        co_return;
    }
    QCoro::Task<models::Profile> saveFile(models::Profile profile, QByteArray bytes) override
    {
        calls.append(QStringLiteral("saveFile %1").arg(profile.id));
        if (!rejectText.isEmpty())
            throw common::ConfigRejected(rejectText.toStdString());
        writeFile(profile.id, bytes);
        profile.lastUpdateDate = QDateTime::fromMSecsSinceEpoch(nowMs);
        co_return profile;
    }
    QCoro::Task<models::Profile> update(models::Profile profile) override
    {
        calls.append(QStringLiteral("update %1").arg(profile.id));
        auto it = downloads.find(profile.url);
        if (it == downloads.end())
            throw std::runtime_error("download failed: " + profile.url.toStdString());
        if (profile.label.isEmpty())
            profile.label = QStringLiteral("from-header");
        profile.subscriptionInfo = models::SubscriptionInfo::formHString(it->second.subscriptionUserInfo);
        co_return co_await saveFile(std::move(profile), it->second.bytes);
    }
    [[nodiscard]] QString profilePath(qint64 id) const override { return m_paths.getProfilePath(QString::number(id)); }
    [[nodiscard]] QString providersDirPath(qint64 id) const override
    {
        return m_paths.getProvidersDirPath(QString::number(id));
    }

    void writeFile(qint64 id, const QByteArray &bytes) const
    {
        const QString path = profilePath(id);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }

    QStringList calls;
    std::map<QString, provider::QuorvelDownloadedProfile> downloads;
    std::map<QString, common::Completion<bool>> gates;
    bool session = false;
    bool restoredSession = false;
    bool ensureFails = false;
    QString rejectText;
    qint64 nowMs = 0;

private:
    common::AppPath m_paths;
};

class FakeUpdateChecker final : public UpdateChecker
{
public:
    QCoro::Task<std::optional<Json>> checkForUpdate() override
    {
        ++checks;
        co_return release;
    }
    std::optional<Json> release;
    int checks = 0;
};

/// A container for these actions with its fakes, the settings seeded from `config`.
/// The harness these tests were written on: the actions' fakes, a hand-driven
/// timer source and a fixed clock, without the profile files of ActionHarness.
struct MoreHarness {
    std::shared_ptr<quorvel::testing::FakeTimerSource> timers = std::make_shared<quorvel::testing::FakeTimerSource>();
    std::shared_ptr<common::Debouncer> debouncer = std::make_shared<common::Debouncer>(*timers);
    std::shared_ptr<FakeUiServices> ui = std::make_shared<FakeUiServices>();
    std::shared_ptr<FakeCoreApi> core = std::make_shared<FakeCoreApi>();
    std::shared_ptr<FakePlatformServices> platform = std::make_shared<FakePlatformServices>();
    qint64 nowMs = 1'700'000'000'000;

    [[nodiscard]] std::vector<state::Override> overrides(std::vector<state::Override> extra = {})
    {
        std::vector<state::Override> o{
            uiServicesProvider.overrideWithValue(ui),
            coreControllerProvider.overrideWithValue(core),
            platformServicesProvider.overrideWithValue(platform),
            providers::debouncerProvider.overrideWithValue(debouncer),
            providers::timerSourceProvider.overrideWithValue(timers),
            providers::clockProvider.overrideWithValue([this] { return nowMs; }),
        };
        for (auto &e : extra)
            o.push_back(std::move(e));
        return o;
    }
};

struct MoreFixture {
    MoreHarness h;
    QTemporaryDir home;
    std::shared_ptr<providers::testing::FakeDataStore> store = std::make_shared<providers::testing::FakeDataStore>();
    std::shared_ptr<FakeStoreServices> stores = std::make_shared<FakeStoreServices>(home.path());
    std::shared_ptr<FakeProfileSources> sources = std::make_shared<FakeProfileSources>(home.path());
    std::shared_ptr<FakeUpdateChecker> updates = std::make_shared<FakeUpdateChecker>();
    std::unique_ptr<state::Container> c;
    std::vector<state::Subscription> keep;

    explicit MoreFixture(const models::Config &config = {}, QList<models::Profile> profiles = {},
                         std::shared_ptr<FakePlatformServices> platform = nullptr)
    {
        if (platform)
            h.platform = std::move(platform);
        store->profiles = profiles;
        sources->nowMs = h.nowMs;
        auto overrides = h.overrides({
            providers::dataStoreProvider.overrideWithValue(std::shared_ptr<providers::DataStore>(store)),
            storeServicesProvider.overrideWithValue(std::shared_ptr<StoreServices>(stores)),
            profileSourcesProvider.overrideWithValue(std::shared_ptr<ProfileSources>(sources)),
            updateCheckerProvider.overrideWithValue(std::shared_ptr<UpdateChecker>(updates)),
        });
        for (auto &o : providers::buildConfigOverrides(config))
            overrides.push_back(std::move(o));
        c = std::make_unique<state::Container>(overrides);
        // The settings listener keeps the settings alive in the client.
        keep.push_back(c->listen<models::Config>(providers::configProvider, [](const auto &, const auto &) {}));
        keep.push_back(c->listen<std::optional<models::Profile>>(providers::currentProfileProvider,
                                                                 [](const auto &, const auto &) {}));
        settle();
    }

    void settle() { providers::testing::spin(); }
    void advance(int ms)
    {
        h.timers->advance(std::chrono::milliseconds(ms));
        settle();
    }
    template <typename T>
    T wait(QCoro::Task<T> task)
    {
        return common::waitForTask(std::move(task));
    }

    [[nodiscard]] QList<models::Profile> profiles() const { return c->read(providers::profilesProvider); }
    [[nodiscard]] std::optional<models::Profile> profile(qint64 id) const
    {
        return models::ProfilesExt::getProfile(profiles(), id);
    }
    [[nodiscard]] std::optional<qint64> currentId() const { return c->read(providers::currentProfileIdProvider); }

    template <typename N>
    std::shared_ptr<N> action(const state::NotifierProvider<N> &p)
    {
        return c->notifier(p);
    }
};

inline models::Profile makeProfile(qint64 id, const QString &label, const QString &url = {})
{
    models::Profile p;
    p.id = id;
    p.label = label;
    p.url = url;
    p.order = id;
    return p;
}

} // namespace quorvel::actions::testing
