#include "providers/settings_providers.h"

#include "provider_fakes.h"

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::providers;
using namespace quorvel::providers::testing;

namespace {

struct SaveRecorder {
    std::vector<models::Config> saved;
    SettingsPersistence::Saver saver()
    {
        return [this](models::Config c) -> QCoro::Task<bool> {
            saved.push_back(std::move(c));
            co_return true;
        };
    }
};

} // namespace

TEST(SettingsProviders, SeedsComeFromTheStoredSettingsExceptOverrideDns)
{
    models::Config stored;
    stored.currentProfileId = 42;
    stored.overrideDns = false;
    stored.appSettingProps.testUrl = "https://example.test/204";
    stored.patchClashConfig.mixedPort = 1234;
    stored.excludeSSIDs = {"home"};
    Harness h;
    auto c = h.make(buildConfigOverrides(stored));

    const auto folded = c->read(configProvider);
    EXPECT_EQ(folded.currentProfileId, 42);
    EXPECT_TRUE(folded.overrideDns) << "override DNS starts on at every start";
    EXPECT_EQ(folded.appSettingProps.testUrl, "https://example.test/204");
    EXPECT_EQ(folded.patchClashConfig.mixedPort, 1234);
    EXPECT_EQ(folded.excludeSSIDs, QStringList{"home"});

    // Disposed and built again: the seed, not the last value.
    {
        auto s = c->listen<std::optional<qint64>>(currentProfileIdProvider, [](auto &, auto &) {});
        c->notifier(currentProfileIdProvider)->setState(7);
    }
    h.turn();
    EXPECT_EQ(c->read(currentProfileIdProvider), 42);
}

TEST(SettingsProviders, BuiltValuesWithoutSeeds)
{
    Harness h;
    auto c = h.make();
    EXPECT_EQ(c->read(appSettingProvider), models::AppSettingProps{});
    EXPECT_EQ(c->read(themeSettingProvider), models::ThemeProps::defaults());
    EXPECT_EQ(c->read(currentProfileIdProvider), std::nullopt);
    EXPECT_EQ(c->read(davSettingProvider), std::nullopt);
    EXPECT_TRUE(c->read(overrideDnsProvider));
    EXPECT_TRUE(c->read(hotKeyActionsProvider).isEmpty());
    EXPECT_EQ(c->read(windowSettingProvider).width, 0);
}

// What a burst of changes writes, and when.
TEST(SettingsProviders, SavesOnce600msAfterTheLastChange)
{
    struct Case {
        const char *name;
        std::function<void(st::Container &, Harness &)> changes;
        int writes;
        std::optional<qint64> savedPort; // mixed port of the one write
    };
    const std::vector<Case> cases{
        {"equal update writes nothing",
         [](st::Container &c, Harness &) {
             c.notifier(patchClashConfigProvider)->update([](const models::PatchClashConfig &v) { return v; });
         },
         0, std::nullopt},
        {"ten changes within 600 ms, one write of the last",
         [](st::Container &c, Harness &h) {
             for (int i = 1; i <= 10; ++i) {
                 if (i > 1)
                     h.advance(50);
                 c.notifier(patchClashConfigProvider)->update([i](models::PatchClashConfig v) {
                     v.mixedPort = 8000 + i;
                     return v;
                 });
             }
         },
         1, 8010},
        {"changed and changed back, one write of the first value",
         [](st::Container &c, Harness &h) {
             c.notifier(patchClashConfigProvider)->update([](models::PatchClashConfig v) {
                 v.mixedPort = 9999;
                 return v;
             });
             h.advance(100);
             c.notifier(patchClashConfigProvider)->update([](models::PatchClashConfig v) {
                 v.mixedPort = 7890;
                 return v;
             });
         },
         1, 7890},
    };
    for (const auto &tc : cases) {
        Harness h;
        auto c = h.make();
        SaveRecorder rec;
        SettingsPersistence persistence(*c, rec.saver());
        persistence.start();
        tc.changes(*c, h);
        h.advance(599);
        EXPECT_TRUE(rec.saved.empty()) << tc.name << ": nothing before 600 ms";
        h.advance(1);
        h.advance(5000);
        ASSERT_EQ(int(rec.saved.size()), tc.writes) << tc.name;
        if (tc.savedPort) {
            EXPECT_EQ(rec.saved[0].patchClashConfig.mixedPort, *tc.savedPort) << tc.name;
        }
    }
}

TEST(SettingsProviders, SaveNowKeepsThePendingSaveAndFlushAndCancelEndIt)
{
    Harness h;
    auto c = h.make();
    SaveRecorder rec;
    SettingsPersistence persistence(*c, rec.saver());
    persistence.start();
    auto bump = [&](qint64 port) {
        c->notifier(patchClashConfigProvider)->update([port](models::PatchClashConfig v) {
            v.mixedPort = port;
            return v;
        });
    };

    bump(1000);
    auto now = persistence.saveNow(); // closing with minimise-on-exit
    spin();
    EXPECT_EQ(rec.saved.size(), 1u);
    h.advance(600);
    EXPECT_EQ(rec.saved.size(), 2u) << "the pending save still writes";

    bump(2000); // exit: the pending save is written at once
    auto flushed = persistence.flush();
    spin();
    ASSERT_EQ(rec.saved.size(), 3u);
    EXPECT_EQ(rec.saved.back().patchClashConfig.mixedPort, 2000);
    h.advance(600);
    EXPECT_EQ(rec.saved.size(), 3u);

    bump(3000); // a data reset: the late save must not undo it
    persistence.cancelPending();
    h.advance(600);
    EXPECT_EQ(rec.saved.size(), 3u);
    auto nothing = persistence.flush();
    spin();
    EXPECT_EQ(rec.saved.size(), 3u);
}
