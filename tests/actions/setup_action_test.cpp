// The setup action on fakes: the apply-key rule, the controller secret, the
// TUN authorisation, starting and stopping with their roll-back.
#include "action_harness.h"

#include "actions/core_action.h"
#include "actions/setup_action.h"
#include "actions/store_action.h"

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
    state::Container *c = nullptr;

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
        c = nullptr;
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

TEST_F(SetupFixture, ACoreSettingsUpdateCarriesTheControllerSecret)
{
    struct Case {
        const char *name;
        QString storedSecret;
        models::ExternalControllerStatus controller;
    };
    for (const Case &k : {Case{"opening, no secret yet", QString(), models::ExternalControllerStatus::open},
                          Case{"opening, own secret", QStringLiteral("s3cret-of-the-user"),
                               models::ExternalControllerStatus::open},
                          Case{"closed", QStringLiteral("kept"), models::ExternalControllerStatus::close}}) {
        SCOPED_TRACE(k.name);
        h = std::make_unique<ActionHarness>();
        make();
        c->notifier(pv::patchClashConfigProvider)->update([&](models::PatchClashConfig p) {
            p.secret = k.storedSecret;
            p.externalController = k.controller;
            return p;
        });
        setup()->updateConfigDebounce();
        h->advance(599);
        EXPECT_TRUE(h->coreApi->updateConfigs.isEmpty()) << "debounced";
        h->advance(1);
        ASSERT_EQ(h->coreApi->updateConfigs.size(), 1);
        const auto &[params, secret] = h->coreApi->updateConfigs.first();
        EXPECT_EQ(params.externalController, k.controller);
        EXPECT_FALSE(secret.trimmed().isEmpty()) << "never an open controller without a secret";
        if (k.storedSecret.isEmpty()) {
            EXPECT_GE(secret.size(), 16) << "a generated one";
        }
        EXPECT_EQ(secret, c->read(pv::patchClashConfigProvider).secret) << "the secret sent is the one stored";
        if (!k.storedSecret.isEmpty()) {
            EXPECT_EQ(secret, k.storedSecret);
        }
        EXPECT_TRUE(h->ui->notifiers.isEmpty());
    }
}

/// Answers the first authorisation with `first`; once the helper runs, later ones need nothing.
class AuthorisingOnce final : public FakePlatformServices
{
public:
    QCoro::Task<AuthorizeCode> authorizeCore() override
    {
        calls.append(QStringLiteral("authorizeCore"));
        const auto code = calls.count(QStringLiteral("authorizeCore")) == 1 ? authorizeCode : AuthorizeCode::none;
        co_return code;
    }
};

TEST_F(SetupFixture, TunAuthorisationOutcomes)
{
    struct Case {
        const char *name;
        AuthorizeCode code;
        bool updateSent;   // the settings reach the core now
        bool tunSent;      // with TUN on
        bool tunSetting;   // the stored setting afterwards
        int restarts;      // the core restarted under the helper
        bool warned;
        int asked;
    };
    for (const Case &k : {
             Case{"no helper needed", AuthorizeCode::none, true, true, true, 0, false, 1},
             Case{"helper installed", AuthorizeCode::success, false, false, true, 1, false, 2},
             Case{"elevation refused", AuthorizeCode::error, true, false, false, 0, true, 1},
         }) {
        SCOPED_TRACE(k.name);
        LogCapture logs;
        h = std::make_unique<ActionHarness>();
        h->platform = std::make_shared<AuthorisingOnce>();
        make(true, {pv::initProvider.overrideWithValue(true)});
        h->platform->authorizeCode = k.code;
        c->notifier(pv::patchClashConfigProvider)->update([](models::PatchClashConfig p) {
            p.tun.enable = true;
            return p;
        });
        setup()->updateConfigDebounce();
        h->pass(2000);
        EXPECT_EQ(h->platform->calls.count("authorizeCore"), k.asked);
        EXPECT_EQ(h->coreApi->updateConfigs.size(), k.updateSent ? 1 : 0);
        if (k.updateSent && !h->coreApi->updateConfigs.isEmpty()) {
            EXPECT_EQ(h->coreApi->updateConfigs.first().first.tun.enable, k.tunSent);
        }
        EXPECT_EQ(c->read(pv::patchClashConfigProvider).tun.enable, k.tunSetting);
        EXPECT_EQ(h->coreApi->count("shutdown"), k.restarts);
        EXPECT_EQ(logs.contains("TUN is switched off", models::LogLevel::warning), k.warned);
        if (k.code == AuthorizeCode::none) {
            EXPECT_TRUE(c->read(pv::realTunEnableProvider)) << "asked once per process";
        }
    }
}

TEST_F(SetupFixture, ADebouncedApplyRefusedAfterAStartOnAConnectedCoreRollsBackToStopped)
{
    make(true, {pv::initProvider.overrideWithValue(true)});
    c->notifier(pv::coreStatusProvider)->setState(CoreStatus::connected);
    h->coreApi->setupConfigReply = QStringLiteral("proxy a: unknown type");
    auto starting = setup()->updateStatus(true, false);
    h->drive(std::move(starting), Clock::stands);
    EXPECT_TRUE(setup()->isStart()) << "started ahead of its configuration";
    EXPECT_TRUE(h->coreApi->listening);
    EXPECT_EQ(h->coreApi->count("setupConfig"), 0) << "the apply waits for its debounce";

    h->pass(1000);
    EXPECT_EQ(h->coreApi->count("setupConfig"), 1);
    EXPECT_FALSE(setup()->isStart());
    EXPECT_FALSE(c->read(pv::isStartProvider)) << "so no system proxy points at the core";
    EXPECT_FALSE(c->read(pv::runTimeProvider).has_value());
    EXPECT_FALSE(setup()->hasRunTicker());
    EXPECT_FALSE(h->coreApi->listening);
    EXPECT_EQ(h->ui->notifiers, QStringList{QStringLiteral("proxy a: unknown type")});
    h->pass(3000); // nothing of the apply is left waiting
}

TEST_F(SetupFixture, AnApplyAskedForBeforeStartUpInitialisedTheCoreWaitsForIt)
{
    make(); // start-up has not finished: the core may not be initialised yet
    h->coreApi->initialised = false;
    setup()->applyProfileDebounce(true);
    h->pass(1000);
    setup()->autoApplyProfile();
    h->runFrames();
    h->pass(1000);
    setup()->applyProfileDebounce();
    h->pass(1000);
    EXPECT_EQ(h->coreApi->count("setupConfig"), 0) << "a core not initialised would refuse it";

    h->coreApi->initialised = true;
    c->notifier(pv::initProvider)->setState(true);
    h->pass(1000);
    EXPECT_EQ(h->coreApi->count("setupConfig"), 1) << "held asks become one apply, forced as one of them asked";
    EXPECT_TRUE(h->ui->notifiers.isEmpty());

    setup()->applyProfileDebounce(true);
    h->pass(1000);
    EXPECT_EQ(h->coreApi->count("setupConfig"), 2) << "after start-up an apply goes at once";
    setup()->autoApplyProfile();
    h->runFrames();
    h->pass(1000);
    EXPECT_EQ(h->coreApi->count("setupConfig"), 2) << "unchanged and not forced: nothing sent";
}

TEST_F(SetupFixture, TheConfigurationAndTheScriptsFolderAreOwnerOnlyAndAResetRemovesThem)
{
    constexpr auto fileOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    constexpr auto dirOwnerOnly = fileOwnerOnly | QFile::ExeOwner | QFile::ExeUser;
    struct Case {
        const char *name;
        bool olderFileReadableByAll;
    };
    for (const Case &k : {Case{"fresh home", false}, Case{"an older configuration readable by all", true}}) {
        SCOPED_TRACE(k.name);
        h = std::make_unique<ActionHarness>();
        make();
        const QString config = h->paths->configFilePath();
        if (k.olderFileReadableByAll) {
            QDir().mkpath(QFileInfo(config).absolutePath());
            QFile old(config);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("mixed-port: 1\n");
            old.close();
            ASSERT_TRUE(QFile::setPermissions(config, fileOwnerOnly | QFile::ReadGroup | QFile::ReadOther));
        }
        (void)h->profileFiles->saveScript(models::Script{3, QStringLiteral("s"), QDateTime::currentDateTime()},
                                          QStringLiteral("function main(config) { return config; }"));
        EXPECT_TRUE(h->drive(setup()->applyProfile(true)));
        ASSERT_TRUE(QFileInfo::exists(config));
        EXPECT_EQ(QFileInfo(config).permissions(), fileOwnerOnly);
        const QString scripts = h->paths->scriptsDirPath();
        ASSERT_TRUE(QFileInfo(scripts).isDir());
        EXPECT_EQ(QFileInfo(scripts).permissions(), dirOwnerOnly);
        EXPECT_EQ(QFileInfo(h->paths->getScriptPath("3")).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);

        h->drive(c->notifier(storeActionProvider)->handleClear());
        EXPECT_FALSE(QFileInfo::exists(config));
        EXPECT_FALSE(QFileInfo::exists(scripts));
    }
}

} // namespace
} // namespace quorvel::actions::testing
