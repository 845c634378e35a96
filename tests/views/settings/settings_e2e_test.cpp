// The settings rows' writes end to end on the stand-in core: each change goes in the
// way a row makes it (a provider watch patching its record), over the real actions,
// pipe, core service and controller. The core settings among the update parameters
// reach a running core once, 600 ms after the last of several quick changes (the mixed
// port moves to the last value and never to one in between); the others wait for the
// next build of the configuration; switching TUN on with the helper's consent restarts
// the core.
//
// "Auto launch" goes to the platform instead: the row's write, or the tray's toggle over
// the real action, reaches the desktop glue's window manager, which hands the last value
// 600 ms after the last change to the platform's start-at-login facility (a recording one
// here); a refusal of the system is logged and changes neither the setting nor the process.
#include "standin_core.h"

#include "actions/core_action.h"
#include "actions/profiles_action.h"
#include "actions/setup_action.h"
#include "providers/qml/facade.h"
#include "providers/qml/provider_watch.h"

#include "app/desktop/desktop_integration.h"
#include "fake_hot_keys.h"
#include "manager/manager_actions.h"
#include "platform/autostart.h"
#include "platform/system_proxy.h"

namespace quorvel::actions::testing {
namespace {

namespace pv = quorvel::providers;

/// The real core link, counting the updates it passes on and keeping the last one.
class CountingCoreApi final : public CoreApi
{
public:
    explicit CountingCoreApi(core::CoreController &controller) : m_inner(controller) {}

    int updates = 0;
    std::optional<models::UpdateParams> lastUpdate;

    QCoro::Task<QString> updateConfig(models::UpdateParams params, QString secret) override
    {
        ++updates;
        lastUpdate = params;
        return m_inner.updateConfig(std::move(params), std::move(secret));
    }

    QCoro::Task<QString> preload() override { return m_inner.preload(); }
    [[nodiscard]] bool isConnected() const override { return m_inner.isConnected(); }
    QCoro::Task<bool> shutdown(bool waitForExit) override { return m_inner.shutdown(waitForExit); }
    QCoro::Task<bool> destroy() override { return m_inner.destroy(); }
    QCoro::Task<bool> isInit() override { return m_inner.isInit(); }
    QCoro::Task<bool> init(qint64 version) override { return m_inner.init(version); }
    QCoro::Task<Json> getConfig(qint64 profileId) override { return m_inner.getConfig(profileId); }
    QCoro::Task<QString> setupConfig(models::SetupParams params, std::function<void()> preloadInvoke) override
    {
        return m_inner.setupConfig(std::move(params), std::move(preloadInvoke));
    }
    QCoro::Task<QString> validateConfig(QString path) override { return m_inner.validateConfig(std::move(path)); }
    QCoro::Task<QString> validateConfigWithData(QString text) override
    {
        return m_inner.validateConfigWithData(std::move(text));
    }
    QCoro::Task<QString> deleteFile(QString path) override { return m_inner.deleteFile(std::move(path)); }
    QCoro::Task<bool> startListener() override { return m_inner.startListener(); }
    QCoro::Task<bool> stopListener() override { return m_inner.stopListener(); }
    void resetTraffic() override { m_inner.resetTraffic(); }
    QCoro::Task<models::Traffic> getTraffic(bool only) override { return m_inner.getTraffic(only); }
    QCoro::Task<models::Traffic> getTotalTraffic(bool only) override { return m_inner.getTotalTraffic(only); }
    void startLog() override { m_inner.startLog(); }
    void stopLog() override { m_inner.stopLog(); }
    QCoro::Task<QList<models::Group>> getProxiesGroups(QString defaultTestUrl, models::DelayMap delayMap,
                                                       models::StringMap selectedMap,
                                                       models::ProxiesSortType sortType) override
    {
        return m_inner.getProxiesGroups(std::move(defaultTestUrl), std::move(delayMap), std::move(selectedMap), sortType);
    }
    QCoro::Task<QString> changeProxy(models::ChangeProxyParams params) override
    {
        return m_inner.changeProxy(std::move(params));
    }
    QCoro::Task<> closeConnections() override { return m_inner.closeConnections(); }
    QCoro::Task<> resetConnections() override { return m_inner.resetConnections(); }
    QCoro::Task<QList<models::ExternalProvider>> getExternalProviders() override
    {
        return m_inner.getExternalProviders();
    }
    QCoro::Task<std::optional<models::ExternalProvider>> getExternalProvider(QString name) override
    {
        return m_inner.getExternalProvider(std::move(name));
    }
    QCoro::Task<QString> updateExternalProvider(QString name) override
    {
        return m_inner.updateExternalProvider(std::move(name));
    }
    QCoro::Task<models::Delay> getDelay(QString testUrl, QString proxyName) override
    {
        return m_inner.getDelay(std::move(testUrl), std::move(proxyName));
    }
    QCoro::Task<QString> sideLoadExternalProvider(QString providerName, QString data) override
    {
        return m_inner.sideLoadExternalProvider(std::move(providerName), std::move(data));
    }
    QCoro::Task<qint64> getMemory() override { return m_inner.getMemory(); }
    QCoro::Task<> requestGc() override { return m_inner.requestGc(); }

private:
    ControllerCoreApi m_inner;
};

/// The helper's consent as the platform gives it: asked while the core runs without
/// rights it starts an elevated core; the core it started is already authorised.
class ConsentingPlatform final : public FakePlatformServices
{
public:
    QCoro::Task<platform::AuthorizeCode> authorizeCore() override
    {
        calls.append(QStringLiteral("authorizeCore"));
        const bool first = !granted;
        granted = true;
        co_return first ? platform::AuthorizeCode::success : platform::AuthorizeCode::none;
    }
    bool granted = false;
};

struct SettingsOnTheCore : ::testing::Test {
    quint16 mixedPort = freeLoopbackPort();
    std::unique_ptr<ActionHarness> h = std::make_unique<ActionHarness>();
    std::unique_ptr<StandinCore> standin;
    std::shared_ptr<CountingCoreApi> link;
    std::shared_ptr<ConsentingPlatform> platform = std::make_shared<ConsentingPlatform>();
    std::unique_ptr<pv::qml::ProviderWatch> clash;
    QList<models::CoreStatus> statuses;

    void SetUp() override
    {
        qunsetenv("QUORVEL_STANDIN_FAULTS");
        standin = std::make_unique<StandinCore>(*h, QStringLiteral(QUORVEL_STANDIN_PATH), QStringLiteral("settings_e2e"));
        link = std::make_shared<CountingCoreApi>(standin->controller());
        h->platform = platform;
        models::Config config;
        config.patchClashConfig.mixedPort = mixedPort;
        auto overrides = pv::buildConfigOverrides(config);
        overrides.push_back(pv::coreQueriesProvider.overrideWithValue(
            std::shared_ptr<pv::CoreQueries>(std::make_shared<ControllerQueries>(standin->controller()))));
        overrides.push_back(coreControllerProvider.overrideWithValue(std::shared_ptr<CoreApi>(link)));
        h->makeActions(std::move(overrides));
        standin->attach();
        h->keep.push_back(h->c->listen<models::CoreStatus>(
            pv::coreStatusProvider,
            [this](const std::optional<models::CoreStatus> &, const models::CoreStatus &next) { statuses.append(next); }));
        pv::qml::installContainer(h->c.get());
        h->turn();

        h->drive(h->action(coreActionProvider)->connectCore(), Clock::moves, 600'000);
        ASSERT_EQ(h->c->read(pv::coreStatusProvider), models::CoreStatus::connected);
        h->drive(h->action(coreActionProvider)->initCore(), Clock::moves, 600'000);
        h->c->notifier(pv::initProvider)->setState(true);
        ASSERT_TRUE(h->addPlainProfile());
        h->drive(h->action(setupActionProvider)->updateStatus(true, true), Clock::moves, 600'000);
        ASSERT_TRUE(h->action(setupActionProvider)->isStart()) << h->ui->notifiers.join('|').toStdString();
        ASSERT_TRUE(until([&] { return loopbackPortOpen(mixedPort); })) << "the core's listeners are on";

        // The watch a settings row holds on the core settings.
        clash = std::make_unique<pv::qml::ProviderWatch>();
        clash->setProvider(QStringLiteral("patchClashConfigProvider"));
        clash->componentComplete();
        // Whatever the start itself pushed has gone out before the rows change anything.
        h->pass(1000);
        link->updates = 0;
        statuses.clear();
    }

    void TearDown() override
    {
        if (h) {
            // The running proxy asks the core for its traffic every second: stopped first,
            // so that no call still waits for an answer when the core goes.
            if (h->action(setupActionProvider)->isStart())
                h->drive(h->action(setupActionProvider)->updateStatus(false), Clock::moves, 600'000);
            h->finishPending();
        }
        clash.reset();
        pv::qml::resetFacade();
        if (standin)
            standin->close();
        h.reset();
        standin.reset();
    }

    template <typename Condition>
    bool until(Condition condition)
    {
        return h->until(condition);
    }

    /// A row's write: one field, inside `nested` when it belongs to a nested record
    /// (the nested record is copied whole with the field laid over it, as the row does).
    void write(const QString &field, const QVariant &value, const QString &nested = {})
    {
        QVariantMap patch;
        if (nested.isEmpty()) {
            patch.insert(field, value);
        } else {
            QVariantMap inner = clash->value().toMap().value(nested).toMap();
            inner.insert(field, value);
            patch.insert(nested, inner);
        }
        ASSERT_TRUE(clash->patch(patch)) << clash->error().toStdString();
        h->turn();
    }

    [[nodiscard]] QByteArray finalConfig() const
    {
        QFile file(h->paths->configFilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(SettingsOnTheCore, QuickChangesReachTheRunningCoreAsOneUpdateAfterTheLastOne)
{
    const quint16 between = freeLoopbackPort();
    quint16 last = freeLoopbackPort();
    for (int i = 0; i < 5 && (last == between || last == mixedPort); ++i)
        last = freeLoopbackPort();
    ASSERT_NE(last, between);

    write(QStringLiteral("mixedPort"), int(between));
    h->pass(300);
    write(QStringLiteral("logLevel"), int(models::LogLevel::debug));
    h->pass(300);
    write(QStringLiteral("ipv6"), true);
    h->pass(300);
    write(QStringLiteral("mixedPort"), int(last));
    h->pass(300);
    // 1.2 s after the first change, 300 ms after the last: nothing has gone out yet.
    EXPECT_EQ(link->updates, 0);
    EXPECT_TRUE(loopbackPortOpen(mixedPort)) << "the core still listens where it did";

    ASSERT_TRUE(until([&] { return link->updates > 0; }));
    ASSERT_TRUE(until([&] { return loopbackPortOpen(last); })) << "the core moved its mixed port";
    h->pass(1000);
    EXPECT_EQ(link->updates, 1) << "one update for the four changes";
    ASSERT_TRUE(link->lastUpdate.has_value());
    EXPECT_EQ(link->lastUpdate->mixedPort, int(last));
    EXPECT_EQ(link->lastUpdate->logLevel, models::LogLevel::debug);
    EXPECT_TRUE(link->lastUpdate->ipv6);
    EXPECT_FALSE(loopbackPortOpen(mixedPort)) << "the old port is closed";
    EXPECT_FALSE(loopbackPortOpen(between)) << "a port changed again in time is never opened";
    EXPECT_TRUE(statuses.isEmpty()) << "no restart for these settings";
    EXPECT_FALSE(platform->calls.contains(QStringLiteral("authorizeCore"))) << "no rights are asked for";
}

TEST_F(SettingsOnTheCore, EachCoreSettingIsPushedOrWaitsForTheNextBuild)
{
    const auto enumValue = [](auto v) { return QVariant(int(v)); };
    struct Case {
        const char *field;
        QVariant value;
        const char *nested;
        bool pushed;
    };
    const Case cases[] = {
        {"allowLan", true, "", true},
        {"unifiedDelay", false, "", true},
        {"findProcessMode", enumValue(models::FindProcessMode::off), "", true},
        {"tcpConcurrent", false, "", true},
        {"externalController", enumValue(models::ExternalControllerStatus::open), "", true},
        {"logLevel", enumValue(models::LogLevel::warning), "", true},
        {"keepAliveInterval", 45, "", false},
        {"geodataLoader", enumValue(models::GeodataLoader::standard), "", false},
        {"hosts", QVariantMap{{QStringLiteral("router.lan"), QStringLiteral("10.0.0.1")}}, "", false},
        {"listen", QStringLiteral("127.0.0.1:1153"), "dns", false},
        {"stack", enumValue(models::TunStack::gvisor), "tun", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        const int before = link->updates;
        write(QString::fromLatin1(c.field), c.value, QString::fromLatin1(c.nested));
        h->pass(700);
        if (c.pushed) {
            EXPECT_TRUE(until([&] { return link->updates == before + 1; }));
        } else {
            h->pass(300);
            EXPECT_EQ(link->updates, before) << "not among the update parameters";
        }
    }
    EXPECT_TRUE(statuses.isEmpty()) << "none of these restarts the core";

    // The settings that were not pushed are in the configuration the next apply builds.
    const bool applied = h->drive(h->action(setupActionProvider)->applyProfile(true), Clock::moves, 600'000);
    EXPECT_TRUE(applied) << h->ui->notifiers.join('|').toStdString();
    const QByteArray text = finalConfig();
    EXPECT_TRUE(text.contains("127.0.0.1:1153")) << text.constData();
    EXPECT_TRUE(text.contains("router.lan")) << text.constData();
}

TEST_F(SettingsOnTheCore, SwitchingTunOnRestartsTheCoreWithTheHelpersRights)
{
    write(QStringLiteral("enable"), true, QStringLiteral("tun"));
    h->pass(300);
    EXPECT_FALSE(platform->calls.contains(QStringLiteral("authorizeCore"))) << "nothing before the quiet time";
    ASSERT_TRUE(until([&] { return platform->calls.contains(QStringLiteral("authorizeCore")); })) << "rights are asked for";
    ASSERT_TRUE(until([&] {
        return statuses.contains(models::CoreStatus::disconnected)
            && h->c->read(pv::coreStatusProvider) == models::CoreStatus::connected;
    })) << "the core is restarted";
    EXPECT_EQ(statuses.first(), models::CoreStatus::disconnected);
    // Started before, started again: the new core opens the mixed port.
    EXPECT_TRUE(until([&] { return loopbackPortOpen(mixedPort); }));
    EXPECT_TRUE(until([&] { return h->c->read(pv::realTunEnableProvider); })) << "TUN is on in the core";
    EXPECT_TRUE(h->c->read(pv::patchClashConfigProvider).tun.enable) << "the setting keeps its value";
}

// ---------------------------------------------------------------- start at login

/// The platform's start-at-login entry, in memory: every change it is asked for, with the
/// fake time it came at; `refusal` makes the next changes fail as the system's would.
class RecordingAutoLaunch final : public platform::AutoLaunchFacility
{
public:
    explicit RecordingAutoLaunch(std::function<qint64()> now) : m_now(std::move(now)) {}

    struct Call {
        bool on;
        qint64 atMs;
    };
    bool registered = false;
    QList<Call> calls;
    std::optional<std::string> refusal;

    [[nodiscard]] bool isEnabled() override { return registered; }
    bool enable() override { return change(true); }
    bool disable() override { return change(false); }

private:
    bool change(bool on)
    {
        calls.append({on, m_now()});
        if (refusal)
            throw std::runtime_error(*refusal);
        registered = on;
        return true;
    }
    std::function<qint64()> m_now;
};

/// A system proxy that is never reached (the proxy setting stays off here).
class InertProxyPlatform final : public platform::ProxyPlatform
{
public:
    QCoro::Task<std::optional<bool>> startProxy(int, QStringList) override { co_return std::optional<bool>(); }
    QCoro::Task<std::optional<bool>> stopProxy() override { co_return std::optional<bool>(); }
    QCoro::Task<std::optional<platform::WindowsProxySettings>> readSettings() override
    {
        co_return std::optional<platform::WindowsProxySettings>();
    }
};

struct AutoLaunchToThePlatform : ::testing::Test {
    std::unique_ptr<ActionHarness> h;
    RecordingAutoLaunch *facility = nullptr;
    std::unique_ptr<platform::AutoLaunch> autoLaunch;
    std::unique_ptr<manager::ManagerActions> managerActions;
    platform::Proxy proxy{std::make_unique<InertProxyPlatform>()};
    std::unique_ptr<desktop::DesktopIntegration> desktop;
    std::unique_ptr<pv::qml::ProviderWatch> app;

    [[nodiscard]] qint64 nowMs() const { return qint64(h->timers->now().count()); }

    /// The setting and the system's registration as the client finds them at start
    /// (a fresh client each time).
    void start(bool setting, bool registered)
    {
        stop();
        h = std::make_unique<ActionHarness>();
        models::Config config;
        config.appSettingProps.autoLaunch = setting;
        h->makeActions(pv::buildConfigOverrides(config));
        auto recording = std::make_unique<RecordingAutoLaunch>([this] { return nowMs(); });
        facility = recording.get();
        facility->registered = registered;
        autoLaunch = std::make_unique<platform::AutoLaunch>(std::move(recording));
        managerActions = manager::makeContainerManagerActions(*h->c);
        // Wired as the application wires it, with the facility in place of the system's.
        desktop::DesktopOptions options;
        options.hotKeys = std::make_unique<manager::testing::FakeHotKeys>();
        options.proxy = &proxy;
        options.tray = false;
        options.updateAutoLaunchStatus = [this](bool on) { autoLaunch->updateStatus(on); };
        desktop = std::make_unique<desktop::DesktopIntegration>(*h->c, *managerActions, nullptr, std::move(options));
        pv::qml::installContainer(h->c.get());
        // The watch the "Auto launch" row holds.
        app = std::make_unique<pv::qml::ProviderWatch>();
        app->setProvider(QStringLiteral("appSettingProvider"));
        app->componentComplete();
        h->turn();
    }

    void stop()
    {
        app.reset();
        pv::qml::resetFacade();
        desktop.reset();
        managerActions.reset();
        autoLaunch.reset();
        facility = nullptr;
        h.reset();
    }
    void TearDown() override { stop(); }

    /// The row's write: its own field, every other field kept.
    void flip(bool on)
    {
        ASSERT_TRUE(app->patch(QVariantMap{{QStringLiteral("autoLaunch"), on}})) << app->error().toStdString();
        h->turn();
    }

    [[nodiscard]] bool setting() const { return h->c->read(pv::appSettingProvider).autoLaunch; }
};

TEST_F(AutoLaunchToThePlatform, TheLastValueReachesThePlatform600msAfterTheLastChange)
{
    struct Case {
        const char *what;
        bool registered;        // the system's registration before
        QList<bool> flips;      // the row's writes, 200 ms apart
        QList<bool> expected;   // what the platform is asked for, after the quiet time
    };
    const Case cases[] = {
        {"on", false, {true}, {true}},
        {"on and off again in time: nothing", false, {true, false}, {}},
        {"on, off, on: the last one", false, {true, false, true}, {true}},
        {"on while already registered: nothing", true, {true}, {}},
        {"off while registered", true, {true, false}, {false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        start(false, c.registered);
        qint64 last = 0;
        for (qsizetype i = 0; i < c.flips.size(); ++i) {
            if (i > 0)
                h->pass(200);
            flip(c.flips[i]);
            last = nowMs();
            EXPECT_EQ(setting(), c.flips[i]) << "the switch shows the write at once";
        }
        h->pass(590);
        EXPECT_TRUE(facility->calls.isEmpty()) << "nothing before the quiet time";
        h->pass(20);
        QList<bool> asked;
        for (const auto &call : facility->calls) {
            asked.append(call.on);
            EXPECT_EQ(call.atMs - last, 600);
        }
        EXPECT_EQ(asked, c.expected);
        EXPECT_EQ(facility->registered, c.expected.isEmpty() ? c.registered : c.expected.last());
        h->pass(2000);
        EXPECT_EQ(facility->calls.size(), c.expected.size()) << "one change at most";
    }
}

TEST_F(AutoLaunchToThePlatform, TheTraysToggleGoesTheSameWay)
{
    start(false, false);
    managerActions->updateAutoLaunch();
    h->turn();
    EXPECT_TRUE(setting());
    EXPECT_TRUE(app->value().toMap().value(QStringLiteral("autoLaunch")).toBool()) << "the row shows it";
    h->pass(700);
    ASSERT_EQ(facility->calls.size(), 1);
    EXPECT_TRUE(facility->calls.first().on);
    EXPECT_TRUE(facility->registered);
}

TEST_F(AutoLaunchToThePlatform, ASystemRefusalIsLoggedAndTheSwitchKeepsItsValue)
{
    LogCapture logs;
    start(false, false);
    facility->refusal = "access denied";
    flip(true);
    h->pass(700);
    ASSERT_EQ(facility->calls.size(), 1);
    EXPECT_FALSE(facility->registered);
    EXPECT_TRUE(logs.contains(QStringLiteral("update launch at login failed: access denied"), models::LogLevel::warning));
    // Nothing is shown: the setting is stored as written, and applied at the next start.
    EXPECT_TRUE(h->ui->notifiers.isEmpty()) << h->ui->notifiers.join('|').toStdString();
    EXPECT_TRUE(setting());
    // The client goes on, and a later change reaches the system again.
    facility->refusal.reset();
    flip(false);
    h->pass(200);
    flip(true);
    h->pass(700);
    ASSERT_EQ(facility->calls.size(), 2);
    EXPECT_TRUE(facility->calls.last().on);
    EXPECT_TRUE(facility->registered);
}

} // namespace
} // namespace quorvel::actions::testing
