// The setup action on fakes: the apply-key rule, the controller secret, the
// TUN authorisation, starting and stopping with their roll-back.
#include "action_harness.h"

#include "actions/core_action.h"
#include "actions/setup_action.h"

#include "providers/derived_state.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace quorvel::actions::testing {
namespace {

namespace pv = quorvel::providers;
using models::CoreStatus;
using platform::AuthorizeCode;

constexpr qint64 kProfileId = 42;

Json profileConfig()
{
    return Json::parse(R"({"proxies":[{"name":"a","type":"socks5","server":"127.0.0.1","port":1080}],
        "proxy-groups":[{"name":"G","type":"select","proxies":["a"]}],"rules":["MATCH,G"]})");
}

struct SetupFixture : ::testing::Test {
    std::unique_ptr<ActionHarness> h = std::make_unique<ActionHarness>();
    std::unique_ptr<state::Container> c;

    void make(bool withProfile = true, std::vector<state::Override> extra = {})
    {
        if (withProfile) {
            auto p = models::Profile::normal(QStringLiteral("local"));
            p.id = kProfileId;
            h->store->profiles = {p};
            h->coreApi->configs[kProfileId] = profileConfig();
            extra.push_back(pv::currentProfileIdProvider.overrideWithValue(kProfileId));
        }
        c = h->makeActions(std::move(extra));
        (void)c->read(pv::currentProfileProvider);
        h->turn();
        h->coreApi->connected = true;
        h->coreApi->initialised = true;
    }
    std::shared_ptr<SetupAction> setup() { return c->notifier(setupActionProvider); }
    QString configText() const
    {
        QFile f(h->paths->configFilePath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

TEST_F(SetupFixture, EqualAppliesSendOneConfigurationAndAForcedOneSendsAgain)
{
    make();
    ASSERT_EQ(c->read(pv::profilesProvider).size(), 1);
    ASSERT_EQ(c->read(pv::currentProfileIdProvider), kProfileId);
    ASSERT_TRUE(c->read(pv::currentProfileProvider).has_value());
    EXPECT_TRUE(h->drive(setup()->applyProfile()));
    ASSERT_EQ(h->coreApi->count("setupConfig"), 1);
    EXPECT_GE(h->coreApi->count("getProxies"), 1) << "the apply refreshes the groups through the proxies action";
    const QString first = configText();
    EXPECT_TRUE(first.contains("MATCH,G")) << first.toStdString();
    EXPECT_EQ(QFileInfo(h->paths->configFilePath()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0)
        << "the final configuration holds the controller secret: owner-only";

    QFile::remove(h->paths->configFilePath());
    EXPECT_TRUE(h->drive(setup()->applyProfile()));
    EXPECT_EQ(h->coreApi->count("setupConfig"), 1) << "an unchanged key sends nothing";
    EXPECT_EQ(h->coreApi->count("getConfig"), 2) << "the key is known only after the build";
    EXPECT_FALSE(QFile::exists(h->paths->configFilePath())) << "and writes nothing";

    EXPECT_TRUE(h->drive(setup()->applyProfile(true)));
    EXPECT_EQ(h->coreApi->count("setupConfig"), 2);
    EXPECT_EQ(configText(), first);

    // A changed setting changes the key.
    c->notifier(pv::patchClashConfigProvider)->update([](models::PatchClashConfig p) {
        p.mixedPort = 7891;
        return p;
    });
    EXPECT_TRUE(h->drive(setup()->applyProfile()));
    EXPECT_EQ(h->coreApi->count("setupConfig"), 3);
}

TEST_F(SetupFixture, WithoutAProfileAnEmptyConfigurationIsSentOnce)
{
    make(false);
    h->coreApi->setupConfigReply = QStringLiteral("configuration is empty");
    EXPECT_TRUE(h->drive(setup()->applyProfile()));
    EXPECT_EQ(h->coreApi->count("setupConfig"), 1);
    EXPECT_EQ(h->coreApi->count("getConfig"), 0);
    EXPECT_TRUE(QFile::exists(h->paths->configFilePath()));
    EXPECT_TRUE(configText().isEmpty());
    EXPECT_TRUE(h->ui->notifiers.isEmpty()) << "\"is empty\" counts as success";
    EXPECT_TRUE(h->drive(setup()->applyProfile()));
    EXPECT_EQ(h->coreApi->count("setupConfig"), 1);
}

TEST_F(SetupFixture, ARejectedConfigurationIsShownAndNotSentAgainUnlessForced)
{
    make();
    h->coreApi->setupConfigReply = QStringLiteral("yaml: line 3: bad");
    EXPECT_FALSE(h->drive(setup()->applyProfile()));
    EXPECT_EQ(h->ui->notifiers, QStringList{QStringLiteral("yaml: line 3: bad")});
    ASSERT_EQ(h->ui->runs.size(), 1u);
    EXPECT_EQ(h->ui->runs[0].tag, models::LoadingTag::proxies);
    EXPECT_TRUE(h->ui->runs[0].options.silence);
    EXPECT_TRUE(h->drive(setup()->applyProfile()));
    EXPECT_EQ(h->coreApi->count("setupConfig"), 1);
}

TEST_F(SetupFixture, AStartRunsTheClockAndTheListenersAndAStopClearsThem)
{
    make();
    h->drive(setup()->updateStatus(true, true));
    EXPECT_FALSE(c->read(sessionStateProvider).startupApplyPending);
    EXPECT_TRUE(c->read(pv::isStartProvider));
    EXPECT_TRUE(setup()->runStartedAt().has_value());
    EXPECT_TRUE(setup()->hasRunTicker());
    EXPECT_TRUE(h->coreApi->listening);
    EXPECT_EQ(h->coreApi->count("setupConfig"), 1);
    const auto calls = h->coreApi->calls;
    EXPECT_LT(calls.indexOf("setupConfig"), calls.indexOf("startListener")) << calls.join(',').toStdString();

    // A second start (the core action's restart) keeps the start time and one timer.
    const auto startedAt = setup()->runStartedAt();
    h->advance(5000);
    const auto pendingBefore = h->timers->pending();
    h->drive(setup()->updateStatus(true, true));
    EXPECT_EQ(setup()->runStartedAt(), startedAt);
    EXPECT_LE(h->timers->pending(), pendingBefore);

    c->notifier(pv::totalTrafficProvider)->setState(models::Traffic{});
    h->drive(setup()->updateStatus(false));
    EXPECT_FALSE(c->read(pv::runTimeProvider).has_value());
    EXPECT_FALSE(setup()->runStartedAt().has_value());
    EXPECT_FALSE(setup()->hasRunTicker());
    EXPECT_FALSE(h->coreApi->listening);
    EXPECT_EQ(h->coreApi->count("resetTraffic"), 1);
}

TEST_F(SetupFixture, AStartWhoseConfigurationIsRefusedRollsBackToStopped)
{
    struct Case {
        const char *name;
        bool writeFails;
        QString reply;
    };
    for (const Case &k : {Case{"core refuses", false, QStringLiteral("proxy a: unknown type")},
                          Case{"file cannot be written", true, QString()}}) {
        SCOPED_TRACE(k.name);
        h = std::make_unique<ActionHarness>();
        make();
        h->coreApi->setupConfigReply = k.reply;
        if (k.writeFails) {
            QDir().mkpath(h->paths->configFilePath()); // a folder where the file belongs
        }
        h->drive(setup()->updateStatus(true, true));
        EXPECT_FALSE(c->read(pv::runTimeProvider).has_value());
        EXPECT_FALSE(c->read(pv::isStartProvider));
        EXPECT_FALSE(setup()->hasRunTicker());
        EXPECT_FALSE(h->coreApi->listening);
        EXPECT_EQ(h->ui->notifiers.size(), 1);
        c.reset();
    }
}

TEST_F(SetupFixture, AStartOfAProfileTheCoreCannotReadShowsNothingAndStaysStopped)
{
    make();
    h->coreApi->configs.clear();
    h->drive(setup()->updateStatus(true, true));
    EXPECT_FALSE(c->read(pv::runTimeProvider).has_value());
    EXPECT_EQ(h->coreApi->count("setupConfig"), 0);
    EXPECT_TRUE(h->ui->notifiers.isEmpty());
}

TEST_F(SetupFixture, AStartBeforeStartUpFinishedDoesNothingOnAConnectedCore)
{
    make();
    h->drive(setup()->updateStatus(true));
    EXPECT_FALSE(setup()->isStart());
    EXPECT_EQ(h->coreApi->count("startListener"), 0);
}

TEST_F(SetupFixture, InitStatus)
{
    make();
    c->notifier(sessionStateProvider)->setStartupApplyPending(false);
    h->drive(setup()->initStatus());
    EXPECT_EQ(h->coreApi->count("setupConfig"), 0) << "init status cancel";

    c->notifier(sessionStateProvider)->setStartupApplyPending(true);
    h->drive(setup()->initStatus());
    EXPECT_EQ(h->coreApi->count("setupConfig"), 1);
    EXPECT_FALSE(setup()->isStart()) << "auto-run is off: applied only";

    c->notifier(pv::appSettingProvider)->update([](models::AppSettingProps p) {
        p.autoRun = true;
        return p;
    });
    h->drive(setup()->initStatus());
    EXPECT_TRUE(setup()->isStart());
    EXPECT_FALSE(c->read(sessionStateProvider).startupApplyPending);
}

TEST_F(SetupFixture, ModeChangeAsksForTwoIpChecks)
{
    make();
    const auto before = c->read(pv::checkIpNumProvider);
    setup()->changeMode(models::Mode::global);
    EXPECT_EQ(c->read(pv::patchClashConfigProvider).mode, models::Mode::global);
    EXPECT_EQ(c->read(pv::checkIpNumProvider), before + 1);
    h->advance(1200);
    EXPECT_EQ(c->read(pv::checkIpNumProvider), before + 2);
}

} // namespace
} // namespace quorvel::actions::testing
