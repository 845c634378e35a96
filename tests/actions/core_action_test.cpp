// The core action and the core events on fakes: connecting, initialising,
// restarting, and what each event does to the state.
#include "action_harness.h"

#include "actions/core_action.h"
#include "actions/core_events.h"
#include "actions/setup_action.h"

#include "providers/derived_state.h"

#include <gtest/gtest.h>

namespace quorvel::actions::testing {
namespace {

namespace pv = quorvel::providers;
using models::CoreStatus;

struct CoreFixture : ::testing::Test {
    std::unique_ptr<ActionHarness> h = std::make_unique<ActionHarness>();
    state::Container *c = nullptr;

    void make(std::vector<state::Override> extra = {})
    {
        auto p = models::Profile::normal(QStringLiteral("local"));
        p.id = 7;
        h->store->profiles = {p};
        h->coreApi->configs[7] = Json::parse(R"({"proxies":[],"rules":["MATCH,DIRECT"]})");
        extra.push_back(pv::currentProfileIdProvider.overrideWithValue(qint64(7)));
        c = h->makeActions(std::move(extra));
    }
    std::shared_ptr<CoreAction> action() { return c->notifier(coreActionProvider); }
    std::shared_ptr<SetupAction> setup() { return c->notifier(setupActionProvider); }
};

TEST_F(CoreFixture, ConnectReportsConnectedOnlyWhenThePipeIsUpAndResendsTheLogSetting)
{
    struct Case {
        const char *name;
        QString preloadError;
        bool openLogs;
        CoreStatus status;
        QString logCall;
        int toasts;
    };
    for (const Case &k : {
             Case{"connected, logs on", {}, true, CoreStatus::connected, "startLog", 0},
             Case{"connected, logs off", {}, false, CoreStatus::connected, "stopLog", 0},
             Case{"start failed", QStringLiteral("core executable not found"), true, CoreStatus::disconnected, {}, 1},
         }) {
        SCOPED_TRACE(k.name);
        c = nullptr;
        h = std::make_unique<ActionHarness>();
        make();
        c->notifier(pv::appSettingProvider)->update([&](models::AppSettingProps p) {
            p.openLogs = k.openLogs;
            return p;
        });
        h->coreApi->preloadError = k.preloadError;
        h->drive(action()->connectCore());
        EXPECT_EQ(c->read(pv::coreStatusProvider), k.status);
        EXPECT_EQ(h->ui->notifiers.size(), k.toasts);
        if (!k.logCall.isEmpty()) {
            EXPECT_EQ(h->coreApi->count(k.logCall), 1);
        } else {
            EXPECT_EQ(h->coreApi->count("startLog") + h->coreApi->count("stopLog"), 0);
        }
    }
}

TEST_F(CoreFixture, ConnectingLastsAtLeast300Ms)
{
    make();
    auto task = action()->connectCore();
    h->turn();
    EXPECT_EQ(c->read(pv::coreStatusProvider), CoreStatus::connecting);
    h->advance(299);
    h->turn();
    EXPECT_EQ(c->read(pv::coreStatusProvider), CoreStatus::connecting);
    h->advance(1);
    h->turn();
    EXPECT_EQ(c->read(pv::coreStatusProvider), CoreStatus::connected);
}

TEST_F(CoreFixture, InitSendsInitClashOnlyToAnUninitialisedCore)
{
    make({pv::versionProvider.overrideWithValue(qint64(10))});
    h->coreApi->initialised = true;
    h->drive(action()->initCore());
    EXPECT_EQ(h->coreApi->count("init"), 0);
    h->coreApi->initialised = false;
    h->drive(action()->initCore());
    EXPECT_EQ(h->coreApi->initVersions, QList<qint64>{10});
}

TEST_F(CoreFixture, TryStartRestartsOnlyADisconnectedCore)
{
    make({pv::initProvider.overrideWithValue(true)});
    h->coreApi->connected = true;
    EXPECT_FALSE(h->drive(action()->tryStartCore()));
    EXPECT_EQ(h->coreApi->count("shutdown"), 0);

    h->coreApi->connected = false;
    EXPECT_TRUE(h->drive(action()->tryStartCore()));
    EXPECT_EQ(h->coreApi->count("shutdown"), 1);
    EXPECT_EQ(c->read(pv::coreStatusProvider), CoreStatus::connected);
    EXPECT_EQ(h->coreApi->count("init"), 1);
    EXPECT_TRUE(setup()->isStart()) << "a try-start ends in a started system";
    EXPECT_EQ(h->coreApi->count("setupConfig"), 1);
}

TEST_F(CoreFixture, ARestartWhoseCoreDoesNotConnectLeavesTheSystemStopped)
{
    make({pv::initProvider.overrideWithValue(true)});
    h->coreApi->connected = true;
    h->drive(setup()->updateStatus(true, true));
    ASSERT_TRUE(setup()->isStart());
    h->coreApi->preloadError = QStringLiteral("listen tcp 127.0.0.1:7890: bind: address already in use");
    h->drive(action()->restartCore());
    EXPECT_EQ(c->read(pv::coreStatusProvider), CoreStatus::disconnected);
    EXPECT_FALSE(setup()->isStart());
    EXPECT_FALSE(c->read(pv::runTimeProvider).has_value());
    EXPECT_EQ(h->coreApi->count("init"), 0);
    ASSERT_EQ(h->ui->notifiers.size(), 1);
    EXPECT_TRUE(h->ui->notifiers[0].contains("7890")) << h->ui->notifiers[0].toStdString();
}

TEST_F(CoreFixture, RestartWhileStoppedAppliesWithoutStartingAndWhileStartedKeepsTheStartTime)
{
    make({pv::initProvider.overrideWithValue(true)});
    h->coreApi->connected = true;
    c->notifier(pv::coreStatusProvider)->setState(CoreStatus::connected);
    h->drive(action()->restartCore());
    EXPECT_EQ(h->coreApi->shutdowns, QList<bool>{true}) << "waits for the pipe of a connected core";
    EXPECT_EQ(h->coreApi->count("setupConfig"), 1);
    EXPECT_FALSE(setup()->isStart());

    h->drive(setup()->updateStatus(true, true));
    const auto startedAt = setup()->runStartedAt();
    h->advance(3000);
    h->drive(action()->restartCore());
    EXPECT_TRUE(setup()->isStart());
    EXPECT_EQ(setup()->runStartedAt(), startedAt);
    EXPECT_EQ(h->coreApi->count("setupConfig"), 3) << "sent again, forced";
    EXPECT_TRUE(h->ui->notifiers.isEmpty());
}

// ---------------------------------------------------------------------------
// Events

struct EventsFixture : CoreFixture {
    std::unique_ptr<CoreEventHandler> events;
    void makeEvents(std::vector<state::Override> extra = {})
    {
        make(std::move(extra));
        events = std::make_unique<CoreEventHandler>(*c, nullptr);
        h->turn();
    }
    void TearDown() override { events.reset(); }
};

TEST_F(EventsFixture, OnlyErrorLinesReachTheLogListAndNoiseIsDropped)
{
    makeEvents();
    struct Case {
        const char *name;
        models::LogLevel level;
        QString payload;
        bool listed;
        bool toast;
        QString shown = {}; // the friendly text; the trimmed line when empty
    };
    for (const Case &k : {
             Case{"warning", models::LogLevel::warning, QStringLiteral("dial failed"), false, false},
             Case{"info", models::LogLevel::info, QStringLiteral("started"), false, false},
             Case{"noise upper case", models::LogLevel::error, QStringLiteral("GET HTTP://X/GENERATE_204 failed"), false,
                  false},
             Case{"second response", models::LogLevel::error,
                  QStringLiteral("Failed to get the second response from x"), false, false},
             Case{"error", models::LogLevel::error, QStringLiteral("  dial tcp: timeout "), true, true},
             Case{"empty friendly text", models::LogLevel::error, QStringLiteral("   "), true, false},
             Case{"port taken", models::LogLevel::error,
                  QStringLiteral("start mixed listener: listen tcp 127.0.0.1:7891: bind: address already in use"), true,
                  true, QStringLiteral("本地代理端口 7891 被占用，请关闭占用该端口的程序，或在设置中修改本地端口后重试。")},
         }) {
        SCOPED_TRACE(k.name);
        const auto before = c->read(pv::logsProvider).list().size();
        const auto toasts = h->ui->notifiers.size();
        events->onLog(models::Log{k.level, k.payload, QStringLiteral("2026-01-01 10:00:00")});
        const auto logs = c->read(pv::logsProvider).list();
        EXPECT_EQ(logs.size(), before + (k.listed ? 1 : 0));
        EXPECT_EQ(h->ui->notifiers.size(), toasts + (k.toast ? 1 : 0));
        if (k.listed) {
            EXPECT_EQ(logs.last().logLevel, models::LogLevel::error);
            EXPECT_EQ(logs.last().payload, k.shown.isEmpty() ? k.payload.trimmed() : k.shown);
            if (k.toast) {
                EXPECT_EQ(h->ui->notifiers.last(), logs.last().payload);
            }
            EXPECT_EQ(logs.last().dateTime, QStringLiteral("2026-01-01 10:00:00"));
        }
    }
}

TEST_F(EventsFixture, ProfileSettingsAndLogSettingChangesAreForwarded)
{
    makeEvents({pv::initProvider.overrideWithValue(true)});
    h->coreApi->connected = true;
    const int logCalls = h->coreApi->count("startLog") + h->coreApi->count("stopLog");
    EXPECT_EQ(logCalls, 1) << "the log setting is sent once at the start";
    auto setLogs = [&](bool open, bool autoRun) {
        c->notifier(pv::appSettingProvider)->update([&](models::AppSettingProps p) {
            p.openLogs = open;
            p.autoRun = autoRun;
            return p;
        });
        h->turn();
    };
    const bool initial = h->coreApi->count("startLog") == 1;
    setLogs(!initial, false);
    EXPECT_EQ(h->coreApi->count(initial ? "stopLog" : "startLog"), 1);
    setLogs(!initial, true);
    EXPECT_EQ(h->coreApi->count("startLog") + h->coreApi->count("stopLog"), 2) << "another setting sends nothing";

    // Another current profile: a full set-up after the next frame.
    auto other = models::Profile::normal(QStringLiteral("other"));
    other.id = 8;
    h->store->profiles.append(other);
    h->coreApi->configs[8] = Json::parse(R"({"proxies":[],"rules":["MATCH,DIRECT"]})");
    h->store->emitAll();
    h->turn();
    c->notifier(pv::currentProfileIdProvider)->setState(qint64(8));
    h->turn();
    EXPECT_EQ(h->coreApi->count("setupConfig"), 0) << "waits for the next frame";
    ASSERT_EQ(h->ui->frames.size(), 1u);
    h->ui->runFrames();
    h->pass(5000); // the build runs in a background worker, in real time
    EXPECT_EQ(h->coreApi->count("setupConfig"), 1);
    c->notifier(pv::currentProfileIdProvider)->setState(qint64(8));
    h->turn();
    EXPECT_TRUE(h->ui->frames.empty()) << "the same profile again does nothing";

    // Core settings: one update 600 ms after the last change, none for an equal one.
    c->notifier(pv::patchClashConfigProvider)->update([](models::PatchClashConfig p) {
        p.mode = models::Mode::global;
        return p;
    });
    h->turn();
    c->notifier(pv::patchClashConfigProvider)->update([](models::PatchClashConfig p) {
        p.mode = models::Mode::direct;
        return p;
    });
    h->turn();
    h->pass(1000);
    ASSERT_EQ(h->coreApi->updateConfigs.size(), 1);
    EXPECT_EQ(h->coreApi->updateConfigs.first().first.mode, models::Mode::direct);
    c->notifier(pv::patchClashConfigProvider)->update([](models::PatchClashConfig p) { return p; });
    h->pass(1000);
    EXPECT_EQ(h->coreApi->updateConfigs.size(), 1);
}

TEST_F(EventsFixture, DelayAndLoadedEventsRefreshTheGroupsFiveSecondsAfterTheLast)
{
    makeEvents();
    const auto tag = common::TimerTag(models::FunctionTag::updateDelay);
    events->onDelay(models::Delay{QStringLiteral("a"), QStringLiteral("u"), 10});
    h->advance(4000);
    events->onDelay(models::Delay{QStringLiteral("b"), QStringLiteral("u"), 20});
    h->advance(4999);
    EXPECT_TRUE(h->debouncer->isPending(tag));
    h->advance(1);
    EXPECT_FALSE(h->debouncer->isPending(tag));

    h->coreApi->providers = {models::ExternalProvider{}};
    h->coreApi->providers[0].name = QStringLiteral("p1");
    events->onLoaded(QStringLiteral("p1"));
    h->turn();
    EXPECT_EQ(h->coreApi->count("getExternalProvider"), 1);
    EXPECT_TRUE(h->debouncer->isPending(common::TimerTag(models::FunctionTag::loadedProvider)));
    EXPECT_FALSE(h->debouncer->isPending(tag)) << "the two tags are distinct";
}

TEST_F(EventsFixture, ACrashCountsOnlyWhileConnected)
{
    struct Case {
        const char *name;
        CoreStatus status;
        bool resumed;
        CoreStatus after;
        int toasts;
        int shutdowns;
    };
    for (const Case &k : {
             Case{"connected, window shown", CoreStatus::connected, true, CoreStatus::disconnected, 1, 1},
             Case{"connected, window hidden", CoreStatus::connected, false, CoreStatus::disconnected, 0, 1},
             Case{"while connecting", CoreStatus::connecting, true, CoreStatus::connecting, 0, 0},
             Case{"during a restart", CoreStatus::disconnected, true, CoreStatus::disconnected, 0, 0},
         }) {
        SCOPED_TRACE(k.name);
        events.reset();
        c = nullptr;
        h = std::make_unique<ActionHarness>();
        makeEvents();
        h->ui->resumed = k.resumed;
        c->notifier(pv::coreStatusProvider)->setState(k.status);
        events->onCrash(QStringLiteral("core done"));
        h->turn();
        EXPECT_EQ(c->read(pv::coreStatusProvider), k.after);
        EXPECT_EQ(h->ui->notifiers.size(), k.toasts);
        EXPECT_EQ(h->coreApi->shutdowns, QList<bool>(k.shutdowns, false));
    }
}

} // namespace
} // namespace quorvel::actions::testing
