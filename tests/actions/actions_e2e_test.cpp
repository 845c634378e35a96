// The actions end to end on the stand-in core: the real pipe, core service and
// controller, profile files and downloads in a temporary home, profiles
// served by a loopback HTTP server. Only what a person sees or the desktop
// does (UiServices, PlatformServices) is faked, with the IP lookup (it would
// reach the internet) and the data store: the profile list that follows the
// real database's stream can show an older list for a moment, which made
// these steps flaky; the store keeps the list in memory instead. The actions' own timers run on the
// harness's hand-driven clock, moved while a step runs; the core and the
// downloads run in real time.
#include "action_harness.h"
#include "fake_timer_source.h"
#include "loopback_profile_sources.h"
#include "standin_core.h"

#include "actions/core_action.h"
#include "actions/core_events.h"
#include "actions/delay_test.h"

#include <QPointer>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <qcoro/qcorofuture.h>

#include <utility>

namespace quorvel::actions::testing {
namespace {

namespace pv = quorvel::providers;
using models::CoreStatus;

// ---------------------------------------------------------------------------
// Loopback services

/// Serves profiles by path; every request is recorded. A path without a page answers 404.
class ProfileServer
{
public:
    struct Page {
        QByteArray body;
        QByteArray userInfo;
    };
    ProfileServer()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    buffer->append(socket->readAll());
                    if (!buffer->contains("\r\n\r\n"))
                        return;
                    const QByteArray path = buffer->split(' ').value(1);
                    requests.append(path);
                    if (held.contains(path)) {
                        waiting.append({socket, path});
                        return;
                    }
                    answer(socket, path);
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    /// Answers the requests held back for `path` and stops holding it.
    void release(const QByteArray &path)
    {
        held.remove(path);
        const auto queued = std::exchange(waiting, {});
        for (const auto &[socket, p] : queued) {
            if (p != path)
                waiting.append({socket, p});
            else if (socket)
                answer(socket, p);
        }
    }
    [[nodiscard]] QString url(const QByteArray &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(QString::fromLatin1(path));
    }
    std::map<QByteArray, Page> pages;
    QList<QByteArray> requests;
    /// Requests for these paths wait until release().
    QSet<QByteArray> held;

private:
    void answer(QTcpSocket *socket, const QByteArray &path)
    {
        const auto it = pages.find(path);
        if (it == pages.end()) {
            socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        } else {
            QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/yaml\r\nConnection: close\r\n";
            if (!it->second.userInfo.isEmpty())
                head += "subscription-userinfo: " + it->second.userInfo + "\r\n";
            head += "Content-Length: " + QByteArray::number(it->second.body.size()) + "\r\n\r\n";
            socket->write(head + it->second.body);
        }
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QList<QPair<QPointer<QTcpSocket>, QByteArray>> waiting;
};

/// Validates downloads with the running core, as the client does.
class CoreValidator final : public common::ConfigValidator
{
public:
    explicit CoreValidator(core::CoreController &controller) : m_controller(controller) {}
    QCoro::Task<QString> validateConfig(QString path) override
    {
        auto validating = m_controller.validateConfig(path);
        co_return co_await validating;
    }

private:
    core::CoreController &m_controller;
};

QByteArray profileYaml(quint16 live, quint16 dead, const QByteArray &extraProxy = {})
{
    QByteArray text = "mixed-port: 7890\n"
                      "mode: rule\n"
                      "proxies:\n"
                      "  - {name: node-a, type: socks5, server: 127.0.0.1, port: @LIVE@}\n"
                      "  - {name: node-b, type: socks5, server: 127.0.0.1, port: @LIVE@}\n"
                      "  - {name: node-dead, type: socks5, server: 127.0.0.1, port: @DEAD@}\n"
                      + extraProxy
                      + "proxy-groups:\n"
                        "  - {name: Proxy, type: select, proxies: [DIRECT, Auto, node-a, node-b, node-dead]}\n"
                        "  - {name: Auto, type: url-test, proxies: [node-a, node-b], url: 'http://127.0.0.1/generate_204'}\n"
                        "rules:\n"
                        "  - MATCH,Proxy\n";
    text.replace("@LIVE@", QByteArray::number(live));
    text.replace("@DEAD@", QByteArray::number(dead));
    return text;
}

// ---------------------------------------------------------------------------
// The fixture: one client on one stand-in core.

struct ActionsOnTheCore : ::testing::Test {
    QTcpServer live; // the proxies' server: accepts, so delays are measured
    quint16 deadPort = freeLoopbackPort();
    quint16 mixedPort = freeLoopbackPort();
    ProfileServer http;

    std::unique_ptr<ActionHarness> h = std::make_unique<ActionHarness>();
    /// The core service's waits (connection, time-outs) run on this clock.
    common::TimerSource *coreTimers = &common::QtTimerSource::instance();
    std::unique_ptr<StandinCore> standin;
    core::CoreService *service = nullptr;
    core::CoreController *controller = nullptr;
    common::Request request{common::QtTimerSource::instance(),
                            common::Request::Options{[] { return QStringLiteral("Quorvel/v1.0.0 test"); }, {},
                                                     std::chrono::seconds(10), std::chrono::seconds(5)}};
    std::unique_ptr<CoreValidator> validator;
    std::shared_ptr<common::ProfileService> files;
    LogCapture logs;

    void SetUp() override
    {
        ASSERT_TRUE(live.listen(QHostAddress::LocalHost, 0));
        qunsetenv("QUORVEL_STANDIN_FAULTS");
        // The stand-in core notes every destination it is asked to reach.
        qputenv("QUORVEL_STANDIN_DESTINATIONS", QFile::encodeName(destinationsPath()));
        h->nowMs = QDateTime::currentMSecsSinceEpoch();

        standin = std::make_unique<StandinCore>(*h, QStringLiteral(QUORVEL_STANDIN_PATH), QStringLiteral("actions_e2e"),
                                                *coreTimers);
        service = &standin->service();
        controller = &standin->controller();

        validator = std::make_unique<CoreValidator>(*controller);
        files = std::make_shared<common::ProfileService>(*h->paths, request, *validator);

        models::Config config;
        config.patchClashConfig.mixedPort = mixedPort;
        config.appSettingProps.testUrl = QStringLiteral("http://127.0.0.1:%1/generate_204").arg(live.serverPort());
        auto overrides = pv::buildConfigOverrides(config);
        standin->addOverrides(overrides);
        overrides.push_back(profileServiceProvider.overrideWithValue(files));
        overrides.push_back(profileSourcesProvider.overrideWithValue(
            std::shared_ptr<ProfileSources>(std::make_shared<LoopbackProfileSources>(request, *files, *h->paths))));
        h->makeActions(std::move(overrides));
        standin->attach();
        h->turn();
    }

    void TearDown() override
    {
        // An apply the steps left waiting must not start while the core goes away
        // (its wait for the container's state would never end): closing cancels it.
        if (standin)
            standin->close();
        // Nothing a test ran reached beyond the loopback range.
        QFile reached(destinationsPath());
        if (reached.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : reached.readAll().split('\n')) {
                if (line.isEmpty())
                    continue;
                const QString host = QString::fromUtf8(line.left(line.lastIndexOf(':'))).remove(u'[').remove(u']');
                QHostAddress address;
                EXPECT_TRUE(address.setAddress(host) && address.isLoopback()
                            && address.protocol() == QAbstractSocket::IPv4Protocol)
                    << "the core was asked to reach " << line.constData();
            }
        }
        h.reset();
        standin.reset();
        qunsetenv("QUORVEL_STANDIN_FAULTS");
        qunsetenv("QUORVEL_STANDIN_DESTINATIONS");
    }

    [[nodiscard]] QString destinationsPath() const { return h->home.path() + QStringLiteral("/destinations.log"); }

    /// Runs a step to its end; the hand-driven clock moves meanwhile.
    template <typename T>
    T run(QCoro::Task<T> task)
    {
        return h->drive(std::move(task), Clock::moves, 600'000);
    }
    /// Lets the real core catch up while the clock moves by `ms`.
    void pass(int ms) { h->pass(ms); }
    /// Until the condition holds, moving the clock 100 ms at a time (at most ~10 s real).
    template <typename Condition>
    bool until(Condition condition)
    {
        for (int i = 0; i < 2000; ++i) {
            if (condition())
                return true;
            pass(100);
            QThread::msleep(5);
        }
        return condition();
    }

    state::Container &c() { return *h->c; }
    template <typename N>
    std::shared_ptr<N> action(const state::NotifierProvider<N> &p)
    {
        return h->c->notifier(p);
    }
    [[nodiscard]] std::optional<models::Group> group(const QString &name)
    {
        for (const auto &g : c().read(pv::groupsProvider))
            if (g.name == name)
                return g;
        return std::nullopt;
    }

    /// The stored profile (writes land a turn later); fails without it.
    models::Profile stored(qint64 id)
    {
        EXPECT_TRUE(until([&] { return h->profile(id).has_value(); })) << "profile " << id;
        return h->profile(id).value();
    }

    /// The subscription total of a stored profile; -1 without one.
    [[nodiscard]] qint64 totalOf(qint64 id) const
    {
        const auto p = h->profile(id);
        return p && p->subscriptionInfo ? qint64(p->subscriptionInfo->total) : -1;
    }

    /// Serves a profile at /sub/<name>, adds it and makes it the current one.
    qint64 addCurrentProfile(const QByteArray &name = "main", const QByteArray &userInfo = "upload=1; download=2; total=100")
    {
        http.pages["/sub/" + name] = {profileYaml(live.serverPort(), deadPort), userInfo};
        QSet<qint64> known;
        for (const auto &p : h->profiles())
            known.insert(p.id);
        run(action(profilesActionProvider)->addProfileFormURL(http.url("/sub/" + name)));
        EXPECT_TRUE(until([&] { return h->profiles().size() == known.size() + 1; }));
        std::optional<models::Profile> added;
        for (const auto &p : h->profiles())
            if (!known.contains(p.id))
                added = p;
        if (!added)
            return -1;
        if (h->currentId() != added->id) {
            c().notifier(pv::currentProfileIdProvider)->setState(added->id);
            h->turn();
        }
        return added->id;
    }

    /// Connects to a fresh core and initialises it: downloads are checked by the core.
    void connect()
    {
        run(action(coreActionProvider)->connectCore());
        ASSERT_EQ(c().read(pv::coreStatusProvider), CoreStatus::connected) << h->ui->notifiers.join('|').toStdString();
        run(action(coreActionProvider)->initCore());
        c().notifier(pv::initProvider)->setState(true);
        h->turn();
    }

    /// Starts with the current profile and waits for its groups.
    void start()
    {
        run(action(setupActionProvider)->updateStatus(true, true));
        ASSERT_TRUE(action(setupActionProvider)->isStart()) << h->ui->notifiers.join('|').toStdString();
        ASSERT_TRUE(until([&] { return group(QStringLiteral("Proxy")).has_value(); }));
    }
};

TEST_F(ActionsOnTheCore, ConnectApplyWithAScriptRunChangeModeAndProxyTestDelaysStopAndCloseTwice)
{
    connect();
    const qint64 id = addCurrentProfile();
    ASSERT_GT(id, 0);
    const auto profile = h->profile(id);
    ASSERT_TRUE(profile);
    ASSERT_TRUE(profile->subscriptionInfo);
    EXPECT_EQ(profile->subscriptionInfo->total, 100);
    EXPECT_TRUE(QFileInfo::exists(h->paths->getProfilePath(QString::number(id))));

    // An override script, run on every apply.
    const models::Script script{5, QStringLiteral("extra rule"), QDateTime::currentDateTime()};
    (void)files->saveScript(script, QStringLiteral("function main(config) {\n"
                                                   "  config.rules.unshift('DOMAIN,script.test,DIRECT');\n"
                                                   "  return config;\n}\n"));
    auto storing = [](QFuture<void> write) -> QCoro::Task<> { co_await write; };
    run(storing(c().read(pv::dataStoreProvider)->putScript(script)));
    auto edited = *profile;
    edited.overwriteType = models::OverwriteType::script;
    edited.scriptId = script.id;
    action(profilesActionProvider)->putProfile(edited);
    ASSERT_TRUE(until([&] { return h->profile(id) && h->profile(id)->scriptId == script.id; }));

    start();
    QFile config(h->paths->configFilePath());
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    const QByteArray text = config.readAll();
    EXPECT_TRUE(text.contains("DOMAIN,script.test,DIRECT")) << text.constData();
    EXPECT_EQ(QFileInfo(h->paths->configFilePath()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    EXPECT_TRUE(loopbackPortOpen(mixedPort)) << "the listeners are on";
    EXPECT_EQ(group(QStringLiteral("Proxy"))->now, std::optional<QString>("DIRECT"));

    // The 1 s timer: run time and traffic samples from the core.
    pass(3000);
    EXPECT_GE(c().read(pv::runTimeProvider).value_or(0), 2000);
    EXPECT_GE(c().read(pv::trafficsProvider).list().size(), 2);

    // The mode goes to the core with the next settings update.
    action(setupActionProvider)->changeMode(models::Mode::global);
    pass(2000);
    EXPECT_EQ(c().read(pv::patchClashConfigProvider).mode, models::Mode::global);
    EXPECT_TRUE(h->ui->notifiers.isEmpty()) << h->ui->notifiers.join('|').toStdString();
    action(setupActionProvider)->changeMode(models::Mode::rule);
    pass(2000);

    // Two clicks within 600 ms, as the proxy card makes them: the choice is
    // stored at once, the core follows the last one.
    auto proxies = action(proxiesActionProvider);
    for (const auto &name : {QStringLiteral("node-a"), QStringLiteral("node-b")}) {
        action(profilesActionProvider)->updateCurrentSelectedMap(QStringLiteral("Proxy"), name);
        proxies->changeProxyDebounce(QStringLiteral("Proxy"), name);
    }
    ASSERT_TRUE(until([&] {
        const auto g = group(QStringLiteral("Proxy"));
        return g && g->now == std::optional<QString>("node-b");
    }));
    EXPECT_EQ(stored(id).selectedMap.value(QStringLiteral("Proxy")), std::optional<QString>("node-b"));

    // Delay tests, as the proxies page runs them: the core measures, the action keeps the result.
    for (const auto &name : {QStringLiteral("node-a"), QStringLiteral("node-dead")}) {
        auto testing = controller->getDelay(c().read(pv::appSettingProvider).testUrl, name);
        proxies->setDelay(run(std::move(testing)));
    }
    const auto delays = c().read(pv::delayDataSourceProvider);
    const auto urlDelays = delays.value(c().read(pv::appSettingProvider).testUrl);
    ASSERT_TRUE(urlDelays);
    const auto alive = urlDelays->value(QStringLiteral("node-a"));
    ASSERT_TRUE(alive && *alive);
    EXPECT_GT(**alive, 0);
    const auto dead = urlDelays->value(QStringLiteral("node-dead"));
    ASSERT_TRUE(dead && *dead);
    EXPECT_EQ(**dead, -1);

    // Stop: no run time, listeners off.
    run(action(setupActionProvider)->updateStatus(false));
    EXPECT_FALSE(action(setupActionProvider)->isStart());
    EXPECT_FALSE(c().read(pv::runTimeProvider).has_value());
    EXPECT_FALSE(loopbackPortOpen(mixedPort));

    // Closing the core twice is harmless.
    auto api = c().read(coreControllerProvider);
    auto first = api->destroy();
    EXPECT_NO_THROW(run(std::move(first)));
    auto second = api->destroy();
    EXPECT_NO_THROW(run(std::move(second)));
    EXPECT_FALSE(api->isConnected());
    pass(500);
    EXPECT_FALSE(logs.contains(QStringLiteral("error"), models::LogLevel::error));
}

// The proxies page's routines on the real core: a group's delay test (nested
// groups measured through the proxy they use), and a choice that a choice in
// another group moments later does not keep from the core.
TEST_F(ActionsOnTheCore, ThePageTestsAGroupsDelaysAndAChoiceInAnotherGroupDoesNotSwallowTheFirst)
{
    connect();
    const qint64 id = addCurrentProfile();
    ASSERT_GT(id, 0);
    start();

    const auto proxyGroup = group(QStringLiteral("Proxy"));
    ASSERT_TRUE(proxyGroup);
    const qint64 sorts = c().read(pv::sortNumProvider);
    run(delayTest(c(), proxyGroup->all, proxyGroup->testUrl));
    EXPECT_EQ(c().read(pv::sortNumProvider), sorts + 1);
    const QString defaultUrl = c().read(pv::appSettingProvider).testUrl;
    const auto delayOf = [&](const QString &url, const QString &name) -> std::optional<qint64> {
        const auto byUrl = c().read(pv::delayDataSourceProvider).value(url);
        return byUrl ? byUrl->value(name).value_or(std::nullopt) : std::nullopt;
    };
    EXPECT_GT(delayOf(defaultUrl, QStringLiteral("node-a")).value_or(0), 0);
    EXPECT_EQ(delayOf(defaultUrl, QStringLiteral("node-dead")), -1);
    // The Auto entry is measured as the node Auto uses, under Auto's own test URL.
    const auto autoGroup = group(QStringLiteral("Auto"));
    ASSERT_TRUE(autoGroup && autoGroup->now && !autoGroup->now->isEmpty());
    EXPECT_TRUE(delayOf(QStringLiteral("http://127.0.0.1/generate_204"), *autoGroup->now).has_value());

    // Proxy first, then Auto within 600 ms: Proxy's choice is not swallowed by
    // Auto's (a URL-test group's current node stays the core's own pick, so
    // Auto's choice shows as the stored pin).
    auto proxiesAction = action(proxiesActionProvider);
    action(profilesActionProvider)->updateCurrentSelectedMap(QStringLiteral("Proxy"), QStringLiteral("node-b"));
    proxiesAction->changeProxyDebounce(QStringLiteral("Proxy"), QStringLiteral("node-b"));
    action(profilesActionProvider)->updateCurrentSelectedMap(QStringLiteral("Auto"), QStringLiteral("node-b"));
    proxiesAction->changeProxyDebounce(QStringLiteral("Auto"), QStringLiteral("node-b"));
    EXPECT_TRUE(until([&] {
        const auto p = group(QStringLiteral("Proxy"));
        return p && p->now == std::optional<QString>("node-b");
    })) << "Proxy: " << group(QStringLiteral("Proxy"))->now.value_or("-").toStdString();
    EXPECT_EQ(stored(id).selectedMap.value(QStringLiteral("Auto")), std::optional<QString>("node-b"));
}

TEST_F(ActionsOnTheCore, ACrashedCoreIsReportedAndARestartRunsAgain)
{
    connect();
    ASSERT_GT(addCurrentProfile(), 0);
    start();
    const auto startedAt = action(setupActionProvider)->runStartedAt();

    auto crashing = controller->crash();
    run(std::move(crashing));
    ASSERT_TRUE(until([&] { return c().read(pv::coreStatusProvider) == CoreStatus::disconnected; }));
    ASSERT_FALSE(h->ui->notifiers.isEmpty()) << "a crash while connected is shown";
    EXPECT_FALSE(loopbackPortOpen(mixedPort));

    // The next start finds the core gone and restarts it, keeping the start time.
    const bool restarted = run(action(coreActionProvider)->tryStartCore());
    EXPECT_TRUE(restarted);
    EXPECT_EQ(c().read(pv::coreStatusProvider), CoreStatus::connected);
    EXPECT_TRUE(action(setupActionProvider)->isStart());
    EXPECT_EQ(action(setupActionProvider)->runStartedAt(), startedAt);
    EXPECT_TRUE(until([&] { return loopbackPortOpen(mixedPort); }));
    EXPECT_TRUE(until([&] { return group(QStringLiteral("Proxy")).has_value(); }));
}

/// The core service's own waits never end: a step that waits for the core's
/// connection or a reply that cannot come never finishes either.
struct ActionsOnAStandingCoreClock : ActionsOnTheCore {
    quorvel::testing::FakeTimerSource standing;
    void SetUp() override
    {
        coreTimers = &standing;
        ActionsOnTheCore::SetUp();
    }
};

TEST_F(ActionsOnAStandingCoreClock, AStopAfterACoreCrashEndsAtOnceAndAStartAfterItStarts)
{
    connect();
    ASSERT_GT(addCurrentProfile(), 0);
    start();
    ASSERT_TRUE(c().read(pv::isStartProvider));

    service->post(core::ActionMethod::crash);
    ASSERT_TRUE(until([&] { return !service->isConnected(); })) << "the stand-in core did not crash";
    ASSERT_TRUE(action(setupActionProvider)->isStart());

    // The stop asks nothing of the gone core: before, it waited for the
    // connection that the listener-stop request needs, which never came here.
    EXPECT_NO_THROW(run(action(setupActionProvider)->updateStatus(false)));
    EXPECT_FALSE(c().read(pv::isStartProvider));
    EXPECT_FALSE(c().read(pv::runTimeProvider).has_value());
    EXPECT_FALSE(action(setupActionProvider)->runStartedAt().has_value());
    EXPECT_FALSE(action(setupActionProvider)->hasRunTicker());

    // The user's next press is a start again, and it brings the core back.
    ASSERT_NO_THROW(run(action(setupActionProvider)->updateStatus(true)));
    EXPECT_TRUE(service->isConnected());
    EXPECT_TRUE(action(setupActionProvider)->isStart());
}

TEST_F(ActionsOnTheCore, LateAndMissingRepliesNeitherHangNorBreakTheRoad)
{
    // A late group list and a switch the core never answers.
    qputenv("QUORVEL_STANDIN_FAULTS", "late=getProxies:700;noreply=changeProxy");
    connect();
    ASSERT_GT(addCurrentProfile(), 0);
    start();
    ASSERT_TRUE(group(QStringLiteral("Proxy")).has_value()) << "the late answer still arrives";

    auto proxies = action(proxiesActionProvider);
    auto changing = proxies->changeProxy(QStringLiteral("Proxy"), QStringLiteral("node-a"));
    EXPECT_NO_THROW(run(std::move(changing))) << "an unanswered call ends with its time-out";
    EXPECT_EQ(c().read(pv::coreStatusProvider), CoreStatus::connected);

    // The road goes on: traffic samples and a stop.
    const auto samples = c().read(pv::trafficsProvider).list().size();
    pass(2000);
    EXPECT_GT(c().read(pv::trafficsProvider).list().size(), samples);
    run(action(setupActionProvider)->updateStatus(false));
    EXPECT_FALSE(loopbackPortOpen(mixedPort));
}

TEST_F(ActionsOnTheCore, ProfilesAddUpdateAutoUpdateDeleteAndTheSubscriptionImport)
{
    connect();
    const qint64 first = addCurrentProfile("first", "upload=1; download=2; total=100");
    const qint64 second = addCurrentProfile("second", "upload=0; download=0; total=50");
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);

    // An update takes the served file and its header.
    http.pages["/sub/first"] = {profileYaml(live.serverPort(), deadPort,
                                            "  - {name: node-new, type: socks5, server: 127.0.0.1, port: 1}\n"),
                                "upload=5; download=6; total=200"};
    run(action(profilesActionProvider)->updateProfile(stored(first)));
    ASSERT_TRUE(until([&] { return totalOf(first) == 200; }));
    QFile file(h->paths->getProfilePath(QString::number(first)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("node-new"));
    file.close();

    // The automatic pass updates only what is due.
    auto stale = stored(second);
    stale.lastUpdateDate = QDateTime::fromMSecsSinceEpoch(h->nowMs).addDays(-2);
    stale.autoUpdate = true;
    action(profilesActionProvider)->putProfile(stale);
    ASSERT_TRUE(until([&] { return h->profile(second) && h->profile(second)->lastUpdateDate == stale.lastUpdateDate; }));
    http.pages["/sub/second"].userInfo = "upload=0; download=0; total=75";
    const auto requestsBefore = http.requests.size();
    run(action(profilesActionProvider)->autoUpdateProfiles());
    ASSERT_TRUE(until([&] { return totalOf(second) == 75; }))
        << "total " << totalOf(second) << ", asked " << QByteArray(http.requests.mid(requestsBefore).join(' ')).constData();
    EXPECT_EQ(http.requests.mid(requestsBefore), QList<QByteArray>{"/sub/second"}) << "the first one is fresh";

    // A failing download keeps the stored profile and is shown.
    http.pages.erase("/sub/first");
    EXPECT_ANY_THROW(run(action(profilesActionProvider)->updateProfile(stored(first))));
    EXPECT_EQ(totalOf(first), 200);

    // A profile deleted while its update downloads is not brought back, nor its file left behind.
    http.held.insert("/sub/second");
    const auto asked = http.requests.size();
    auto updating = action(profilesActionProvider)->updateProfile(stored(second));
    ASSERT_TRUE(until([&] { return http.requests.size() > asked; }));
    run(action(profilesActionProvider)->deleteProfile(second));
    ASSERT_TRUE(until([&] { return !h->profile(second).has_value(); }));
    http.release("/sub/second");
    EXPECT_NO_THROW(run(std::move(updating)));
    pass(1000);
    EXPECT_FALSE(h->profile(second).has_value()) << "the finished download did not store it again";
    EXPECT_FALSE(QFileInfo::exists(h->paths->getProfilePath(QString::number(second))));

    // Delete: the row and the file go.
    run(action(profilesActionProvider)->deleteProfile(first));
    ASSERT_TRUE(until([&] { return !h->profile(first).has_value(); }));
    EXPECT_FALSE(QFileInfo::exists(h->paths->getProfilePath(QString::number(first))));

    // The subscription import picks a real proxy per group, and GLOBAL.
    http.pages["/api/v1/client/subscribe?token=t1"] = {
        profileYaml(live.serverPort(), deadPort, "  - {name: node-imported, type: socks5, server: 127.0.0.1, port: 1}\n"),
        "total=1000"};
    QuorvelSubscription subscription;
    subscription.subscribeUrl = http.url("/api/v1/client/subscribe?token=t1");
    const auto imported = run(action(profilesActionProvider)->updateQuorvelSubscriptionProfile(subscription, false));
    EXPECT_EQ(imported.label, QString::fromLatin1(ProfilesAction::kQuorvelLabel));
    EXPECT_EQ(imported.selectedMap.value(QStringLiteral("Proxy")), std::optional<QString>("node-a"));
    EXPECT_EQ(imported.selectedMap.value(QStringLiteral("GLOBAL")), std::optional<QString>("node-a"));
    ASSERT_TRUE(until([&] { return h->profile(imported.id).has_value(); }));
    EXPECT_TRUE(QFileInfo::exists(h->paths->getProfilePath(QString::number(imported.id))));
    // It becomes the current profile and is applied.
    EXPECT_EQ(h->currentId(), std::optional<qint64>(imported.id));
    EXPECT_TRUE(until([&] {
        QFile applied(h->paths->configFilePath());
        return applied.open(QIODevice::ReadOnly) && applied.readAll().contains("node-imported");
    }));
    pass(1000); // the rest of the apply
}

} // namespace
} // namespace quorvel::actions::testing
