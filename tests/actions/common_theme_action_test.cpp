// The common and theme actions: mode cycling, the update-check result, the
// run-time samples, and the values written after the next frame.
#include "action_harness.h"

namespace quorvel::actions::testing {
namespace {

TEST(CommonAction, UpdateModeCyclesRuleGlobalDirect)
{
    struct Case {
        models::Mode from, to;
    };
    for (const auto &tc : {Case{models::Mode::rule, models::Mode::global}, Case{models::Mode::global, models::Mode::direct},
                           Case{models::Mode::direct, models::Mode::rule}}) {
        models::Config config;
        config.patchClashConfig.mode = tc.from;
        config.patchClashConfig.mixedPort = 7777;
        ActionHarness f(config);
        f.action(commonActionProvider)->updateMode();
        const auto after = f.c->read(providers::patchClashConfigProvider);
        EXPECT_EQ(after.mode, tc.to);
        EXPECT_EQ(after.mixedPort, 7777);
        EXPECT_EQ(f.c->read(providers::checkIpNumProvider), 0) << "no IP check from the mode cycle";
    }
}

models::Json release(const char *url)
{
    return models::Json{{"tag_name", "v2.1.0"}, {"body", "## Changes\n- faster start\n- fewer toasts\n"},
                        {"download_url", url}};
}

TEST(CommonAction, UpdateResultDialogs)
{
    struct Case {
        const char *name;
        bool hasData;
        bool isUser;
        std::optional<bool> answer;
        const char *url;
        int dialogs;
        bool opened;
        bool autoCheckAfter;
    };
    const Case cases[] = {
        {"no release, asked", false, true, std::nullopt, "", 1, false, true},
        {"no release, automatic", false, false, std::nullopt, "", 0, false, true},
        {"confirmed opens the download", true, false, true, "https://example.test/q.exe", 1, true, true},
        {"don't remind again", true, false, false, "https://example.test/q.exe", 1, false, false},
        {"cancel when asked keeps the check", true, true, false, "https://example.test/q.exe", 1, false, true},
        {"dismissed keeps the check", true, false, std::nullopt, "https://example.test/q.exe", 1, false, true},
        {"a file address is never opened", true, false, true, "file:///etc/passwd", 1, false, true},
        {"a script address is never opened", true, false, true, "javascript:alert(1)", 1, false, true},
        {"an empty address opens nothing", true, false, true, "", 1, false, true},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.name);
        ActionHarness f{models::Config{}};
        f.ui->messageAnswers.push_back(tc.answer);
        std::optional<models::Json> data;
        if (tc.hasData)
            data = release(tc.url);
        f.wait(f.action(commonActionProvider)->checkUpdateResultHandle(data, tc.isUser));
        ASSERT_EQ(f.ui->messages.size(), tc.dialogs);
        EXPECT_EQ(f.ui->openedUrls.size(), tc.opened ? 1 : 0);
        EXPECT_EQ(f.c->read(providers::appSettingProvider).autoCheckUpdate, tc.autoCheckAfter);
        if (!tc.dialogs)
            continue;
        const auto &m = f.ui->messages.first();
        if (!tc.hasData) {
            EXPECT_EQ(m.title, "Check for updates");
            EXPECT_EQ(m.text, "The current application is already the latest version");
            continue;
        }
        EXPECT_EQ(m.title, "Discover the new version");
        EXPECT_EQ(m.confirmText, "Go to download");
        EXPECT_EQ(m.cancelText, tc.isUser ? QString() : QStringLiteral("Don't remind again"));
        const QList<MessageSpan> spans{{"v2.1.0 \n", MessageSpan::Style::headlineSmall},
                                       {"\n", MessageSpan::Style::bodyMedium},
                                       {"- faster start \n", MessageSpan::Style::bodyMedium},
                                       {"- fewer toasts \n", MessageSpan::Style::bodyMedium}};
        EXPECT_EQ(m.spans, spans);
    }
}

TEST(CommonAction, AutoCheckUpdateFollowsTheSetting)
{
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        models::Config config;
        config.appSettingProps.autoCheckUpdate = on;
        ActionHarness f(config);
        f.updates->release = release("https://example.test/q.exe");
        f.wait(f.action(commonActionProvider)->autoCheckUpdate());
        f.settle();
        EXPECT_EQ(f.updates->checks, on ? 1 : 0);
        EXPECT_EQ(f.ui->messages.size(), on ? 1 : 0);
    }
}

TEST(CommonAction, RunTimeIsNoneWhileStoppedAndTrafficIsSampled)
{
    ActionHarness f{models::Config{}};
    auto action = f.action(commonActionProvider);
    f.c->notifier(providers::runTimeProvider)->setState(5);
    action->updateRunTime();
    EXPECT_FALSE(f.c->read(providers::runTimeProvider).has_value());

    f.coreApi->traffic = models::Traffic{10, 20};
    f.coreApi->totalTraffic = models::Traffic{100, 200};
    f.wait(action->updateTraffic());
    const auto samples = f.c->read(providers::trafficsProvider);
    ASSERT_EQ(samples.list().size(), 1);
    EXPECT_EQ(samples.list().first(), (models::Traffic{10, 20}));
    EXPECT_EQ(f.c->read(providers::totalTrafficProvider), (models::Traffic{100, 200}));
}

TEST(ThemeAction, ValuesLandAfterTheNextFrame)
{
    ActionHarness f{models::Config{}};
    auto action = f.action(themeActionProvider);
    f.ui->brightness = models::Brightness::light;
    f.c->notifier(providers::systemBrightnessProvider)->setState(models::Brightness::dark);
    action->updateBrightness();
    action->updateViewSize({1024, 768});
    EXPECT_EQ(f.c->read(providers::systemBrightnessProvider), models::Brightness::dark);
    EXPECT_EQ(f.c->read(providers::viewSizeProvider), (models::ViewSize{0, 0}));
    f.ui->runFrames();
    EXPECT_EQ(f.c->read(providers::systemBrightnessProvider), models::Brightness::light);
    EXPECT_EQ(f.c->read(providers::viewSizeProvider), (models::ViewSize{1024, 768}));
}

} // namespace
} // namespace quorvel::actions::testing
