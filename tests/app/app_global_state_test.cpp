// The global state headless, with recording start-up steps and UI services:
// the order of the after-first-frame start-up, a failing step that neither
// stops the others nor the chores, the damaged-store question, the notices,
// the relaunch poll, the deep-link question, the connectivity rule and the
// periodic profile update.
#include "fake_timer_source.h"
#include "fake_ui_services.h"

#include "actions/session_state.h"
#include "actions/uiservices.h"
#include "app/global_state.h"
#include "common/wait_for_task.h"
#include "providers/network_detection.h"
#include "providers/runtime_providers.h"
#include "providers/services.h"
#include "providers/settings_providers.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>

using namespace quorvel;
using namespace std::chrono_literals;

namespace {

class RecordingSteps final : public app::StartupSteps
{
public:
    QCoro::Task<> updateTray() override { return step("updateTray"); }
    QCoro::Task<> autoUpdateProfiles() override { return step("autoUpdateProfiles"); }
    QCoro::Task<> autoCheckUpdate() override { return step("autoCheckUpdate"); }
    void updateAutoLaunch(bool on) override { record(on ? "autoLaunch:on" : "autoLaunch:off"); }
    void setWindowVisible(bool visible) override { record(visible ? "show" : "hide"); }
    QCoro::Task<> connectCore() override { return step("connectCore"); }
    QCoro::Task<> initCore() override { return step("initCore"); }
    QCoro::Task<> initStatus() override { return step("initStatus"); }
    QCoro::Task<> handleExit() override { return step("handleExit"); }
    QCoro::Task<> addProfileFormURL(QString url) override { return step("add:" + url.toStdString()); }
    QCoro::Task<> updateLocalIp() override { return step("updateLocalIp"); }
    QCoro::Task<> destroyCore() override { return step("destroyCore"); }

    void record(const std::string &name) { calls.push_back(name); }
    QCoro::Task<> step(std::string name)
    {
        record(name);
        if (failing.count(name) != 0)
            throw std::runtime_error(name + " broke");
        co_return;
    }
    [[nodiscard]] int count(const std::string &name) const
    {
        return int(std::count(calls.begin(), calls.end(), name));
    }

    std::vector<std::string> calls;
    std::set<std::string> failing;
};

struct Fixture {
    quorvel::testing::FakeTimerSource timers;
    std::shared_ptr<actions::testing::FakeUiServices> ui = std::make_shared<actions::testing::FakeUiServices>();
    std::shared_ptr<RecordingSteps> steps = std::make_shared<RecordingSteps>();
    app::GlobalState state;
    QTemporaryDir home;

    explicit Fixture(models::AppSettingProps settings = {})
    {
        std::vector<state::Override> overrides{
            actions::uiServicesProvider.overrideWithValue(std::shared_ptr<actions::UiServices>(ui)),
            providers::timerSourceProvider.overrideWithValue(
                std::shared_ptr<common::TimerSource>(std::shared_ptr<void>(), &timers)),
            providers::appSettingProvider.overrideWithValue(settings),
        };
        state.init(std::move(overrides));
    }
    [[nodiscard]] QString path(const QString &name) const { return home.filePath(name); }
    void attach(app::GlobalState::AttachOptions options = {})
    {
        if (options.relaunchSignalPath.isEmpty())
            options.relaunchSignalPath = path(QStringLiteral("relaunch.signal"));
        common::waitForTask(state.attach(steps, options));
    }
    state::Container &c() { return state.container(); }
};

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

TEST(GlobalStateInit, IsWriteOnce)
{
    Fixture f;
    EXPECT_THROW(f.state.init({}), std::logic_error);
    app::GlobalState fresh;
    EXPECT_THROW((void)fresh.container(), std::logic_error);
}

TEST(GlobalStateAttach, RunsTheStepsInOrderAndCompletes)
{
    models::AppSettingProps settings;
    settings.autoCheckUpdate = true;
    settings.autoLaunch = true;
    settings.silentLaunch = true;
    Fixture f(settings);
    f.attach();
    const std::vector<std::string> expected{"updateTray", "autoUpdateProfiles", "autoCheckUpdate", "autoLaunch:on",
                                            "hide",       "connectCore",        "initCore",        "initStatus"};
    EXPECT_EQ(f.steps->calls, expected);
    EXPECT_TRUE(f.c().read(providers::initProvider));
    EXPECT_TRUE(f.state.isAttached());
    EXPECT_TRUE(f.state.autoUpdateArmed());
    EXPECT_TRUE(f.ui->notifiers.isEmpty());

    // A second attach does nothing.
    f.steps->calls.clear();
    f.attach();
    EXPECT_TRUE(f.steps->calls.empty());
}

TEST(GlobalStateAttach, WithoutTheSettingNoUpdateCheckAndTheWindowShows)
{
    models::AppSettingProps settings;
    settings.autoCheckUpdate = false;
    Fixture f(settings);
    f.attach();
    EXPECT_EQ(f.steps->count("autoCheckUpdate"), 0);
    EXPECT_EQ(f.steps->count("show"), 1);
    EXPECT_EQ(f.steps->count("autoLaunch:off"), 1);
}

TEST(GlobalStateAttach, AFailingStepIsShownAndTheRestStillRuns)
{
    for (const std::string failing : {"updateTray", "connectCore", "initCore", "initStatus", "autoUpdateProfiles"}) {
        SCOPED_TRACE(failing);
        Fixture f;
        f.steps->failing = {failing};
        f.attach();
        EXPECT_EQ(f.steps->count("initStatus"), 1);
        EXPECT_TRUE(f.c().read(providers::initProvider));
        EXPECT_TRUE(f.state.isAttached());
        EXPECT_EQ(f.state.failedSteps(), QStringList{QString::fromStdString(failing)});
        EXPECT_EQ(f.ui->notifiers, QStringList{QString::fromStdString(failing + " broke")});
        // The chores run all the same: the relaunch poll and the periodic update.
        EXPECT_TRUE(f.state.autoUpdateArmed());
        QSignalSpy relaunch(&f.state, &app::GlobalState::relaunchRequested);
        writeFile(f.path(QStringLiteral("relaunch.signal")), "123");
        f.timers.advance(300ms);
        EXPECT_EQ(relaunch.count(), 1);
    }
}

TEST(GlobalStateAttach, AcceptsTheStartupNoticesWhateverWasStored)
{
    models::AppSettingProps stored;
    stored.crashlytics = true;
    stored.testUrl = QStringLiteral("https://example.test/generate");
    Fixture f(stored);
    const auto keep = f.c().listen<models::AppSettingProps>(providers::appSettingProvider, [](auto &, auto &) {});
    f.attach();
    const auto now = f.c().read(providers::appSettingProvider);
    EXPECT_TRUE(now.disclaimerAccepted);
    EXPECT_TRUE(now.crashlyticsTip);
    EXPECT_FALSE(now.crashlytics);
    EXPECT_EQ(now.testUrl, stored.testUrl);
}

TEST(GlobalStateAttach, ADamagedStoreIsClearedOnlyOnConfirmThenExits)
{
    struct Case {
        std::optional<bool> answer;
        bool removed;
    };
    for (const Case &k : {Case{true, true}, Case{false, false}, Case{std::nullopt, false}}) {
        Fixture f;
        const QString store = f.path(QStringLiteral("shared_preferences.json"));
        writeFile(store, "{broken");
        f.ui->messageAnswers.push_back(k.answer);
        f.attach({.preferencesOpened = false, .preferencesPath = store, .relaunchSignalPath = {}});
        ASSERT_EQ(f.ui->messages.size(), 1);
        EXPECT_EQ(f.ui->messages[0].title, QStringLiteral("tip"));
        EXPECT_EQ(f.ui->messages[0].text, QStringLiteral("The cache is corrupt. Do you want to clear it?"));
        EXPECT_EQ(QFile::exists(store), !k.removed);
        EXPECT_EQ(f.steps->count("handleExit"), 1);
    }
    // A store that opened asks nothing.
    Fixture f;
    f.attach();
    EXPECT_TRUE(f.ui->messages.isEmpty());
    EXPECT_EQ(f.steps->count("handleExit"), 0);
}

TEST(GlobalStateChores, TheRelaunchPollIgnoresEmptyAndRepeatedSignals)
{
    Fixture f;
    f.attach();
    QSignalSpy relaunch(&f.state, &app::GlobalState::relaunchRequested);
    const QString signal = f.path(QStringLiteral("relaunch.signal"));
    struct Step {
        QByteArray text;
        int shown;
    };
    // Text, then how many times the window came forward so far.
    for (const Step &s : {Step{"", 0}, Step{"1000", 1}, Step{"1000", 1}, Step{"2000", 2}}) {
        writeFile(signal, s.text);
        f.timers.advance(300ms);
        EXPECT_EQ(relaunch.count(), s.shown) << s.text.constData();
    }
    EXPECT_EQ(f.steps->count("show"), 1 + 2); // the start-up's own show, then two relaunches
}

TEST(GlobalStateChores, TheProfileUpdateIsArmedAgainAfterEachPass)
{
    Fixture f;
    f.attach();
    EXPECT_EQ(f.steps->count("autoUpdateProfiles"), 1);
    f.timers.advance(1199s);
    EXPECT_EQ(f.steps->count("autoUpdateProfiles"), 1);
    f.timers.advance(1s);
    EXPECT_EQ(f.steps->count("autoUpdateProfiles"), 2);
    EXPECT_TRUE(f.state.autoUpdateArmed());
    f.timers.advance(1200s);
    EXPECT_EQ(f.steps->count("autoUpdateProfiles"), 3);
    // A pass that fails as a whole leaves the timer unarmed.
    f.steps->failing = {"autoUpdateProfiles"};
    f.timers.advance(1200s);
    EXPECT_EQ(f.steps->count("autoUpdateProfiles"), 4);
    EXPECT_FALSE(f.state.autoUpdateArmed());
    f.timers.advance(5000s);
    EXPECT_EQ(f.steps->count("autoUpdateProfiles"), 4);
}

TEST(GlobalStateChores, TheDeepLinkQuestionAddsTheProfileOnlyOnConfirm)
{
    struct Case {
        QString url;
        std::optional<bool> answer;
        int asked;
        int added;
    };
    const QString url = QStringLiteral("https://example.test/sub?token=1");
    for (const Case &k : {Case{url, true, 1, 1}, Case{url, false, 1, 0}, Case{url, std::nullopt, 1, 0},
                          Case{QStringLiteral("  "), true, 0, 0}}) {
        Fixture f;
        f.attach();
        f.ui->messageAnswers.push_back(k.answer);
        common::waitForTask(f.state.handleInstallConfig(k.url));
        ASSERT_EQ(f.ui->messages.size(), k.asked);
        EXPECT_EQ(f.steps->count("add:" + url.toStdString()), k.added);
        if (k.asked == 0)
            continue;
        const auto &m = f.ui->messages[0];
        EXPECT_EQ(m.title, QStringLiteral("Add Profile"));
        ASSERT_EQ(m.spans.size(), 3);
        EXPECT_EQ(m.spans[0].text, QStringLiteral("Do you want to pass"));
        EXPECT_EQ(m.spans[1].text, " " + url + " ");
        EXPECT_EQ(m.spans[1].style, actions::MessageSpan::Style::link);
        EXPECT_EQ(m.spans[2].text, QStringLiteral("Create Profile"));
    }
}

TEST(GlobalStateChores, OnlyAVpnChangeSkipsThePublicIpCheck)
{
    struct Case {
        std::vector<QStringList> events;
        qint64 checks;
    };
    const QStringList wifi{QStringLiteral("wifi")};
    const QStringList wifiVpn{QStringLiteral("wifi"), QStringLiteral("vpn")};
    const QStringList none{QStringLiteral("none")};
    for (const Case &k : {Case{{wifi, wifi}, 2}, Case{{wifi, wifiVpn}, 1}, Case{{wifiVpn, wifiVpn}, 1},
                          Case{{wifiVpn, wifi}, 0}, Case{{wifi, none, wifi}, 3}}) {
        Fixture f;
        f.attach();
        f.steps->calls.clear();
        const qint64 before = f.c().read(providers::checkIpNumProvider);
        for (const auto &e : k.events)
            f.state.onConnectivityChanged(e);
        EXPECT_EQ(f.c().read(providers::checkIpNumProvider) - before, k.checks);
        EXPECT_EQ(f.steps->count("updateLocalIp"), int(k.events.size()));
    }
}

TEST(GlobalStateChores, DisposeStopsTheChoresAndExits)
{
    Fixture f;
    f.attach();
    common::waitForTask(f.state.dispose());
    EXPECT_FALSE(f.state.autoUpdateArmed());
    EXPECT_EQ(f.steps->count("destroyCore"), 1);
    EXPECT_EQ(f.steps->count("handleExit"), 1);
    QSignalSpy relaunch(&f.state, &app::GlobalState::relaunchRequested);
    writeFile(f.path(QStringLiteral("relaunch.signal")), "99");
    f.timers.advance(2000s);
    EXPECT_EQ(relaunch.count(), 0);
    EXPECT_EQ(f.steps->count("autoUpdateProfiles"), 1);
}
