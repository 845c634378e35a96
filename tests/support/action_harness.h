// The one harness of the action tests: a container with every service the
// actions reach replaced by a fake (data store, core queries, IP lookup, the
// actions' screens, core, desktop, stores, profile sources and update check),
// hand-driven timers on a clock that starts at a fixed date, a home folder in
// a temporary directory and the real profile file operations on it.
#pragma once

#include "provider_fakes.h"

#include "actions/app_services.h"
#include "actions/common_action.h"
#include "actions/profiles_action.h"
#include "actions/proxies_action.h"
#include "actions/session_state.h"
#include "actions/setup_action.h"
#include "actions/store_action.h"
#include "actions/system_action.h"
#include "actions/theme_action.h"
#include "fake_core_api.h"
#include "fake_platform_services.h"
#include "fake_ui_services.h"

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
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace quorvel::actions::testing {

class AcceptingValidator final : public common::ConfigValidator
{
public:
    QCoro::Task<QString> validateConfig(QString) override { co_return QString(); }
};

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
    explicit FakeStoreServices(std::shared_ptr<common::AppPath> paths) : m_paths(std::move(paths)) {}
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
    [[nodiscard]] const common::AppPath &paths() const override { return *m_paths; }

    QList<models::Config> saved;
    bool saveResult = true;
    int clears = 0;
    int closes = 0;
    bool closeFails = false;

private:
    std::shared_ptr<common::AppPath> m_paths;
};

/// Downloads and file writes in memory. A download of an address without a
/// reply fails; `gates` holds a download open until the test releases it.
class FakeProfileSources final : public ProfileSources
{
public:
    explicit FakeProfileSources(std::shared_ptr<common::AppPath> paths) : m_paths(std::move(paths)) {}

    QCoro::Task<panel::QuorvelDownloadedProfile> downloadProfile(QString url) override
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
    [[nodiscard]] QString profilePath(qint64 id) const override { return m_paths->getProfilePath(QString::number(id)); }
    [[nodiscard]] QString providersDirPath(qint64 id) const override
    {
        return m_paths->getProvidersDirPath(QString::number(id));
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
    std::map<QString, panel::QuorvelDownloadedProfile> downloads;
    std::map<QString, common::Completion<bool>> gates;
    bool session = false;
    bool restoredSession = false;
    bool ensureFails = false;
    QString rejectText;
    qint64 nowMs = 0;

private:
    std::shared_ptr<common::AppPath> m_paths;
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

inline models::Profile makeProfile(qint64 id, const QString &label, const QString &url = {})
{
    models::Profile p;
    p.id = id;
    p.label = label;
    p.url = url;
    p.order = id;
    return p;
}

/// Whether a driven task may move the fake clock while it waits.
enum class Clock { moves, stands };

struct ActionHarness : providers::testing::Harness {
    std::shared_ptr<FakeUiServices> ui = std::make_shared<FakeUiServices>();
    std::shared_ptr<FakeCoreApi> coreApi = std::make_shared<FakeCoreApi>();
    std::shared_ptr<FakePlatformServices> platform = std::make_shared<FakePlatformServices>();
    QTemporaryDir home;
    std::shared_ptr<common::AppPath> paths = std::make_shared<common::AppPath>(
        common::AppPath::Roots{home.path() + "/home", home.path() + "/downloads", home.path() + "/temp",
                               home.path() + "/cache", home.path() + "/bin"});
    common::Request request{*timers, common::Request::Options{}};
    AcceptingValidator validator;
    std::shared_ptr<common::ProfileService> profileFiles =
        std::make_shared<common::ProfileService>(*paths, request, validator);
    std::shared_ptr<FakeStoreServices> stores = std::make_shared<FakeStoreServices>(paths);
    std::shared_ptr<FakeProfileSources> sources = std::make_shared<FakeProfileSources>(paths);
    std::shared_ptr<FakeUpdateChecker> updates = std::make_shared<FakeUpdateChecker>();
    /// The wall clock at the start; it moves with the timers.
    qint64 nowMs = 1'700'000'000'000;

    std::unique_ptr<state::Container> c;
    std::vector<state::Subscription> keep;

    /// The container is made by makeActions().
    ActionHarness() = default;
    /// The container made at once, its settings seeded from `config` and the
    /// database holding `profiles`.
    explicit ActionHarness(const models::Config &config, QList<models::Profile> stored = {},
                           std::shared_ptr<FakePlatformServices> platformFake = nullptr)
    {
        if (platformFake)
            platform = std::move(platformFake);
        store->profiles = std::move(stored);
        makeActions(providers::buildConfigOverrides(config));
    }
    ActionHarness(const ActionHarness &) = delete;
    ActionHarness &operator=(const ActionHarness &) = delete;
    ~ActionHarness()
    {
        keep.clear();
        c.reset();
    }

    [[nodiscard]] std::vector<state::Override> actionServices()
    {
        return {
            providers::dataStoreProvider.overrideWithValue(std::shared_ptr<providers::DataStore>(store)),
            providers::coreQueriesProvider.overrideWithValue(std::shared_ptr<providers::CoreQueries>(core)),
            providers::ipLookupProvider.overrideWithValue(std::shared_ptr<providers::IpLookup>(ip)),
            providers::debouncerProvider.overrideWithValue(debouncer),
            providers::timerSourceProvider.overrideWithValue(std::shared_ptr<common::TimerSource>(timers)),
            providers::clockProvider.overrideWithValue(
                providers::Clock([this] { return nowMs + qint64(timers->now().count()); })),
            uiServicesProvider.overrideWithValue(std::shared_ptr<UiServices>(ui)),
            coreControllerProvider.overrideWithValue(std::shared_ptr<CoreApi>(coreApi)),
            platformServicesProvider.overrideWithValue(std::shared_ptr<PlatformServices>(platform)),
            appPathProvider.overrideWithValue(paths),
            profileServiceProvider.overrideWithValue(profileFiles),
            packageUserAgentProvider.overrideWithValue(QStringLiteral("Quorvel/v1.0.0 test")),
            storeServicesProvider.overrideWithValue(std::shared_ptr<StoreServices>(stores)),
            profileSourcesProvider.overrideWithValue(std::shared_ptr<ProfileSources>(sources)),
            updateCheckerProvider.overrideWithValue(std::shared_ptr<UpdateChecker>(updates)),
        };
    }

    /// Makes the container (replacing an earlier one), with `extra` overrides.
    state::Container *makeActions(std::vector<state::Override> extra = {})
    {
        keep.clear();
        c.reset();
        sources->nowMs = nowMs;
        auto all = actionServices();
        for (auto &o : extra)
            all.push_back(std::move(o));
        c = std::make_unique<state::Container>(std::move(all));
        c->setPostHook([this](std::function<void()> fn) { posted.push_back(std::move(fn)); });
        // In the application the save path watches every setting; here this
        // keeps the auto-disposed settings (and what tests write to them) alive.
        keep.push_back(c->listen<models::Config>(providers::configProvider, [](const auto &, const auto &) {}));
        keep.push_back(c->listen<std::optional<models::Profile>>(providers::currentProfileProvider,
                                                                 [](const auto &, const auto &) {}));
        (void)c->read(providers::profilesProvider); // the stored profiles arrive on the next turn
        settle();
        return c.get();
    }

    void settle() { turn(); }
    void advance(int ms)
    {
        Harness::advance(ms);
        turn();
    }

    static constexpr qint64 kRealLimitMs = 120'000;

    /// Runs a task to its end through common::waitForTask while the container's
    /// posted work runs and, with Clock::moves, the fake clock goes on in 10 ms
    /// steps (background builds finish in real time, so each step is also a
    /// real millisecond). Throws, rather than hanging, when the task has not
    /// finished after `maxMs` of fake time or two minutes of real time.
    template <typename T>
    T drive(QCoro::Task<T> task, Clock clock = Clock::moves, int maxMs = 20000)
    {
        struct Run {
            common::Completion<bool> finished;
            std::exception_ptr error;
            std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> result{};
            std::optional<QCoro::Task<>> running;
        };
        auto run = std::make_unique<Run>();
        auto body = [](Run *r, QCoro::Task<T> t) -> QCoro::Task<> {
            try {
                if constexpr (std::is_void_v<T>)
                    co_await std::move(t);
                else
                    r->result.emplace(co_await std::move(t));
            } catch (...) {
                r->error = std::current_exception();
            }
            r->finished.complete(true);
        };
        run->running.emplace(body(run.get(), std::move(task)));

        int waited = 0;
        bool ticking = false;
        QElapsedTimer real;
        real.start();
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            if (ticking || run->finished.isCompleted())
                return;
            ticking = true;
            turn();
            if (!run->finished.isCompleted()) {
                if (clock == Clock::moves) {
                    Harness::advance(10);
                    waited += 10;
                }
                // A standing clock is bounded in real time only, generously:
                // a loaded machine is slow, not wrong.
                if (waited > maxMs || real.elapsed() > kRealLimitMs)
                    run->finished.complete(false);
            }
            ticking = false;
        });
        ticker.start(1);
        auto finished = run->finished;
        auto outcome = [](common::Completion<bool> f) -> QCoro::Task<bool> {
            const auto value = co_await f.wait();
            co_return value.value_or(false);
        };
        const bool ended = common::waitForTask(outcome(finished));
        ticker.stop();
        turn();
        if (!ended) {
            (void)run.release(); // still suspended somewhere: its frame must outlive the test
            throw std::runtime_error("the task did not finish");
        }
        if (run->error)
            std::rethrow_exception(run->error);
        if constexpr (!std::is_void_v<T>)
            return std::move(*run->result);
    }
    /// drive() without moving the clock: for code whose timing the test checks.
    template <typename T>
    T wait(QCoro::Task<T> task)
    {
        return drive(std::move(task), Clock::stands);
    }

    /// Lets `ms` of fake time pass as drive() moves it (real work runs between steps).
    void pass(int ms)
    {
        auto sleeping = [](common::TimerSource &t, int wait) -> QCoro::Task<> {
            co_await common::sleepFor(t, std::chrono::milliseconds(wait));
        };
        auto task = sleeping(*timers, ms);
        drive(std::move(task));
    }

    /// Runs what the screens left for the next frame.
    void runFrames()
    {
        for (auto &frame : std::exchange(ui->frames, {}))
            frame();
    }

    /// Lets real work (a core, a server) and fake time run, `stepMs` a step, until
    /// `condition` holds (false after 400 steps); `eachStep` runs before each look.
    template <typename Condition, typename Step = void (*)()>
    bool until(Condition condition, int stepMs = 100, Step eachStep = [] {})
    {
        for (int i = 0; i < 400; ++i) {
            eachStep();
            if (condition())
                return true;
            pass(stepMs);
            QThread::msleep(5);
        }
        return condition();
    }

    /// Runs what the screens left for the next frame and lets fake time pass, for a
    /// few rounds: work a test's last step started (a set-up waiting for the core's
    /// answer) finishes before the test takes the core down, rather than waiting for
    /// good and having its frame reported as leaked.
    void finishPending(int rounds = 20)
    {
        for (int i = 0; i < rounds; ++i) {
            runFrames();
            pass(100);
            QThread::msleep(5);
        }
    }

    /// Adds a profile of one select group over DIRECT (from the fake downloads) and
    /// makes it current: its id, or nothing when it never arrived.
    std::optional<qint64> addPlainProfile()
    {
        const QString url = QStringLiteral("http://profiles.invalid/main");
        sources->downloads[url] = {QByteArray("mode: rule\nproxies: []\n"
                                              "proxy-groups:\n  - {name: Proxy, type: select, proxies: [DIRECT]}\n"
                                              "rules:\n  - MATCH,Proxy\n"),
                                   QByteArray()};
        drive(action(profilesActionProvider)->addProfileFormURL(url), Clock::moves, 600'000);
        if (!until([&] { return profiles().size() == 1; }))
            return std::nullopt;
        const qint64 id = profiles().first().id;
        c->notifier(providers::currentProfileIdProvider)->setState(id);
        turn();
        return id;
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

} // namespace quorvel::actions::testing
