// The system and store actions: exit and its watchdog, back-or-exit, the
// toggles, window visibility, the local IP, the settings save, the reset of
// all data and the removal of leftover files.
#include "action_harness.h"

#include "common/extensions.h"

namespace quorvel::actions::testing {
namespace {

/// A system proxy whose switch-off never answers.
class HangingPlatform final : public FakePlatformServices
{
public:
    QCoro::Task<> stopSystemProxy() override
    {
        calls.append(QStringLiteral("stopSystemProxy"));
        co_await never.wait();
    }
    common::Completion<bool> never;
};

TEST(SystemAction, ExitSwitchesTheProxyOffRemovesTheTrayClosesTheCoreAndEndsOnce)
{
    LogCapture logs;
    ActionHarness f{models::Config{}};
    f.wait(f.action(systemActionProvider)->handleExit());
    EXPECT_EQ(f.platform->calls,
              (QStringList{"stopSystemProxy", "destroyTray", "closeWindow", "exit"}));
    EXPECT_EQ(f.coreApi->count("destroy"), 1);
    EXPECT_TRUE(logs.contains("exit"));
    f.advance(5000);
    EXPECT_EQ(f.platform->calls.count("exit"), 1) << "the watchdog does not end it twice";
}

TEST(SystemAction, ExitWithoutTrayOrSystemProxySkipsThem)
{
    ActionHarness f{models::Config{}};
    f.platform->tray = false;
    f.platform->systemProxy = false;
    f.wait(f.action(systemActionProvider)->handleExit());
    EXPECT_EQ(f.platform->calls, (QStringList{"closeWindow", "exit"}));
}

TEST(SystemAction, AHangingExitStepEndsTheProcessAfterThreeSeconds)
{
    auto platform = std::make_shared<HangingPlatform>();
    ActionHarness f({}, {}, platform);
    auto task = f.action(systemActionProvider)->handleExit();
    f.settle();
    f.advance(2999);
    EXPECT_FALSE(platform->calls.contains("exit"));
    f.advance(1);
    EXPECT_EQ(platform->calls.count("exit"), 1);
    EXPECT_FALSE(platform->calls.contains("closeWindow"));
    // A late answer finishes the exit path without ending the process again.
    platform->never.complete(true);
    f.settle();
    EXPECT_EQ(platform->calls.count("exit"), 1);
}

TEST(SystemAction, ExitWritesASettingsChangeStillWaitingForItsDebounce)
{
    ActionHarness f{models::Config{}};
    f.action(storeActionProvider)->savePreferencesDebounce();
    f.c->notifier(providers::appSettingProvider)->update([](models::AppSettingProps p) {
        p.testUrl = "http://changed.test";
        return p;
    });
    f.advance(100);
    ASSERT_TRUE(f.stores->saved.isEmpty());
    f.wait(f.action(systemActionProvider)->handleExit());
    ASSERT_EQ(f.stores->saved.size(), 1);
    EXPECT_EQ(f.stores->saved.first().appSettingProps.testUrl, "http://changed.test");
    f.advance(5000);
    EXPECT_EQ(f.stores->saved.size(), 1) << "the flushed save does not run again";
}

TEST(SystemAction, BackOrExit)
{
    struct Case {
        const char *name;
        bool backBlock;
        bool minimizeOnExit;
        QStringList calls;
        int saves;
    };
    const Case cases[] = {
        {"blocked", true, false, {}, 0},
        {"minimise", false, true, {"back"}, 1},
        {"exit", false, false, {"stopSystemProxy", "destroyTray", "closeWindow", "exit"}, 0},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.name);
        models::Config config;
        config.appSettingProps.minimizeOnExit = tc.minimizeOnExit;
        ActionHarness f(config);
        if (tc.backBlock)
            f.c->notifier(providers::backBlockProvider)->backBlock();
        f.wait(f.action(systemActionProvider)->handleBackOrExit());
        EXPECT_EQ(f.platform->calls, tc.calls);
        EXPECT_EQ(f.stores->saved.size(), tc.saves);
    }
}

TEST(SystemAction, TogglesFlipOneSettingEach)
{
    ActionHarness f{models::Config{}};
    auto action = f.action(systemActionProvider);
    const auto before = f.c->read(providers::configProvider);
    action->updateAutoLaunch();
    action->updateSystemProxy();
    action->updateTun();
    const auto after = f.c->read(providers::configProvider);
    EXPECT_EQ(after.appSettingProps.autoLaunch, !before.appSettingProps.autoLaunch);
    EXPECT_EQ(after.networkProps.systemProxy, !before.networkProps.systemProxy);
    EXPECT_EQ(after.patchClashConfig.tun.enable, !before.patchClashConfig.tun.enable);
    EXPECT_EQ(after.patchClashConfig.tun.device, before.patchClashConfig.tun.device);
}

TEST(SystemAction, UpdateVisible)
{
    struct Case {
        const char *name;
        bool window;
        std::optional<bool> visible;
        QStringList calls;
    };
    const Case cases[] = {
        {"visible hides", true, true, {"isWindowVisible", "hideWindow"}},
        {"unknown hides", true, std::nullopt, {"isWindowVisible", "hideWindow"}},
        {"hidden shows", true, false, {"isWindowVisible", "showWindow"}},
        {"no window", false, true, {}},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.name);
        ActionHarness f{models::Config{}};
        f.platform->window = tc.window;
        f.platform->windowVisible = tc.visible;
        f.wait(f.action(systemActionProvider)->updateVisible());
        EXPECT_EQ(f.platform->calls, tc.calls);
    }
}

TEST(SystemAction, TrayAndLocalIp)
{
    ActionHarness f{models::Config{}};
    auto action = f.action(systemActionProvider);
    f.wait(action->updateTray());
    EXPECT_EQ(f.platform->trayStates.size(), 1);
    f.platform->tray = false;
    f.wait(action->updateTray());
    EXPECT_EQ(f.platform->trayStates.size(), 1);

    f.c->notifier(providers::localIpProvider)->setState(QStringLiteral("old"));
    auto task = action->updateLocalIp();
    f.settle();
    EXPECT_FALSE(f.c->read(providers::localIpProvider).has_value());
    f.advance(300);
    EXPECT_EQ(f.c->read(providers::localIpProvider), std::optional<QString>(common::Utils::getLocalIpAddress()));
}

TEST(StoreAction, SavesOnce600msAfterTheLastCall)
{
    ActionHarness f{models::Config{}};
    auto action = f.action(storeActionProvider);
    action->savePreferencesDebounce();
    f.advance(400);
    action->savePreferencesDebounce();
    f.advance(599);
    EXPECT_TRUE(f.stores->saved.isEmpty());
    f.advance(1);
    EXPECT_EQ(f.stores->saved.size(), 1);
}

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

TEST(StoreAction, ResetRemovesEveryStoreOfUserDataAndEndsTheProcess)
{
    LogCapture logs;
    ActionHarness f{models::Config{}};
    const auto &paths = f.stores->paths();
    touch(paths.databasePath());
    touch(paths.getProfilePath("7"));
    touch(paths.getIconsCacheDir() + "/a.png");
    touch(paths.configFilePath());
    touch(paths.getScriptPath("3"));
    const QString keep = paths.homeDirPath() + "/unrelated.txt";
    touch(keep);

    f.wait(f.action(storeActionProvider)->handleClear());
    f.settle();
    EXPECT_EQ(f.stores->clears, 2);
    EXPECT_EQ(f.stores->closes, 1);
    for (const auto &path : {paths.databasePath(), paths.profilesPath(), paths.getIconsCacheDir(),
                             paths.configFilePath(), paths.scriptsDirPath()})
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_TRUE(QFileInfo::exists(keep));
    EXPECT_TRUE(logs.contains("clear preferences"));
    EXPECT_EQ(f.platform->calls.count("exit"), 1);
}

TEST(StoreAction, ResetIsNotUndoneByAPendingOrLateSave)
{
    ActionHarness f{models::Config{}};
    f.stores->closeFails = true; // a failure there is logged and the reset goes on
    auto store = f.action(storeActionProvider);
    store->savePreferencesDebounce(); // a change just before the reset
    f.advance(100);
    f.wait(store->handleClear());
    store->savePreferencesDebounce(); // and one that arrives during it
    f.advance(5000);
    EXPECT_TRUE(f.stores->saved.isEmpty());
    EXPECT_EQ(f.platform->calls.count("exit"), 1);
}

TEST(StoreAction, ShakingDeletesLeftoversThroughTheCoreAndReportsTheFirstError)
{
    auto p = makeProfile(1, "kept");
    ActionHarness f({}, {p});
    f.store->scripts = {models::Script{5, "s", QDateTime::currentDateTime()}};
    const auto &paths = f.stores->paths();
    touch(paths.getProfilePath("1"));
    touch(paths.getProfilePath("2"));
    touch(paths.getScriptPath("5"));
    touch(paths.getScriptPath("6"));
    auto scripts = f.c->listen<providers::AsyncList<models::Script>>(providers::scriptsProvider,
                                                                     [](const auto &, const auto &) {});
    f.settle();

    f.wait(f.action(storeActionProvider)->shakingStore());
    QStringList deleted = f.coreApi->deletedFiles;
    deleted.sort();
    QStringList expected{paths.getProfilePath("2"), paths.getScriptPath("6")};
    expected.sort();
    EXPECT_EQ(deleted, expected);

    f.coreApi->deleteFileReply = "access denied";
    try {
        f.wait(f.action(storeActionProvider)->shakingStore());
        ADD_FAILURE() << "a refused deletion must fail the operation";
    } catch (const std::exception &e) {
        EXPECT_STREQ(e.what(), "access denied");
    }
}

} // namespace
} // namespace quorvel::actions::testing
