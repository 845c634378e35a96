// The proxies page's models on a 10,000-proxy profile (100 groups of 100): a
// new group list reaching the groups model and the shown group's cards (card
// layout) or every group placed with the cards in sight (list layout), a
// stream of delay results reaching the shown cards, and a tab switch (the new
// group's cards built, the current group changed). Then a delay test of 1,000
// proxies run by the page's routine against the stand-in core: it must end
// within the core's time-out plus one second.
#include "provider_fakes.h"

#include "actions/core_api.h"
#include "actions/delay_test.h"
#include "core/bridge/core_controller.h"
#include "core/bridge/local_pipe_server.h"
#include "providers/database_lists.h"
#include "providers/derived_state.h"
#include "providers/runtime_providers.h"
#include "providers/settings_providers.h"
#include "providers/view_providers.h"
#include "views/proxies/models/proxies_list_model.h"
#include "views/proxies/models/proxies_models.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSet>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace quorvel;
using namespace quorvel::providers;

namespace {

constexpr int kGroups = 100;
constexpr int kProxiesPerGroup = 100;

QList<models::Group> groupList(int variant)
{
    QList<models::Group> groups;
    for (int g = 0; g < kGroups; ++g) {
        models::Group group;
        group.name = QStringLiteral("Group %1").arg(g);
        group.hidden = false;
        group.now = QStringLiteral("HK %1-0 Netflix").arg(g);
        for (int p = 0; p < kProxiesPerGroup; ++p)
            group.all.append(models::Proxy{QStringLiteral("HK %1-%2 Netflix").arg(g).arg(p),
                                           QStringLiteral("Shadowsocks"), std::nullopt});
        groups.append(group);
    }
    groups[0].all[1].name = QStringLiteral("JP variant %1").arg(variant);
    return groups;
}

// Every group unfolded in the current profile, so the list layout shows all 10,000 cards.
std::vector<st::Override> unfoldedProfile(providers::testing::Harness &harness)
{
    models::Profile profile;
    profile.id = 1;
    profile.label = QStringLiteral("p");
    for (int g = 0; g < kGroups; ++g)
        profile.unfoldSet.insert(QStringLiteral("Group %1").arg(g));
    harness.store->profiles = {profile};
    models::Config config;
    config.currentProfileId = 1;
    config.appSettingProps.testUrl = QStringLiteral("http://t");
    return buildConfigOverrides(config);
}

struct Page {
    providers::testing::Harness harness;
    std::unique_ptr<st::Container> c = harness.make(unfoldedProfile(harness));
    proxies::ProxyGroupsModel groups;
    std::unique_ptr<proxies::GroupProxiesModel> shown;
    Page()
    {
        c->notifier(appSettingProvider)->update([](models::AppSettingProps s) {
            s.testUrl = QStringLiteral("http://t");
            return s;
        });
    }
    void show(const QString &group)
    {
        shown = std::make_unique<proxies::GroupProxiesModel>();
        shown->setGroupName(group);
        shown->attach(c.get());
    }
    void turn()
    {
        for (auto &fn : std::exchange(harness.posted, {}))
            fn();
    }
};

// From a first group list to the groups model and the first group's cards.
void BM_BuildModels(benchmark::State &state)
{
    const QList<models::Group> list = groupList(0);
    for (auto _ : state) {
        state.PauseTiming();
        auto page = std::make_unique<Page>();
        state.ResumeTiming();
        page->c->notifier(groupsProvider)->setState(list);
        page->groups.attach(page->c.get());
        page->show(page->groups.currentGroupName());
        benchmark::DoNotOptimize(page->shown->rowCount());
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
    state.counters["proxies"] = kGroups * kProxiesPerGroup;
}
BENCHMARK(BM_BuildModels)->Unit(benchmark::kMillisecond);

// The list layout: every group placed from a first group list, and the cards of
// the groups in the first screen (1280 x 800: six columns) made.
void BM_BuildListModel(benchmark::State &state)
{
    const QList<models::Group> list = groupList(0);
    for (auto _ : state) {
        state.PauseTiming();
        auto page = std::make_unique<Page>();
        page->c->notifier(viewSizeProvider)->setState(models::ViewSize{1280, 800});
        // The current profile, with every group unfolded, is there before the groups.
        page->c->notifier(profilesProvider)->put(page->harness.store->profiles.first());
        page->c->notifier(currentProfileIdProvider)->setState(1);
        page->turn();
        auto model = std::make_unique<proxies::ProxiesListModel>();
        model->setItemHeight(130); // an expanded card at text scale 1
        model->setHeaderHeight(70);
        model->setViewportHeight(800);
        state.ResumeTiming();
        page->c->notifier(groupsProvider)->setState(list);
        model->attach(page->c.get());
        int cards = 0;
        QSet<QString> made;
        // As the view does: a row of cards asks for its group's cards, a header does not.
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->data(model->index(row), proxies::ProxiesListModel::KindRole).toInt() != int(proxies::ListItemKind::row))
                continue;
            const QString group = model->data(model->index(row), proxies::ProxiesListModel::GroupNameRole).toString();
            if (auto *cardsModel = qobject_cast<QAbstractItemModel *>(model->groupModel(group))) {
                cards = cardsModel->rowCount();
                made.insert(group);
            }
        }
        benchmark::DoNotOptimize(cards);
        state.PauseTiming();
        state.counters["items_in_view"] = model->rowCount();
        state.counters["groups_made"] = double(made.size());
        if (model->groupCount() != kGroups || cards != kProxiesPerGroup) {
            state.SkipWithError("the list did not place every group");
            break;
        }
        model.reset();
        page.reset();
        state.ResumeTiming();
    }
    state.counters["proxies"] = kGroups * kProxiesPerGroup;
}
BENCHMARK(BM_BuildListModel)->Unit(benchmark::kMillisecond);

// A new list from the core (one proxy renamed) while the page shows a group.
void BM_GroupListChange(benchmark::State &state)
{
    Page page;
    const QList<models::Group> lists[2] = {groupList(0), groupList(1)};
    page.c->notifier(groupsProvider)->setState(lists[0]);
    page.groups.attach(page.c.get());
    page.show(QStringLiteral("Group 0"));
    int i = 1;
    for (auto _ : state) {
        page.c->notifier(groupsProvider)->setState(lists[i++ % 2]);
        benchmark::DoNotOptimize(page.shown->rowCount());
        page.turn();
    }
}
BENCHMARK(BM_GroupListChange)->Unit(benchmark::kMillisecond);

// One second's worth of delay results (1,000), each as it arrives, for the shown group.
void BM_ThousandDelayResults(benchmark::State &state)
{
    Page page;
    page.c->notifier(groupsProvider)->setState(groupList(0));
    page.groups.attach(page.c.get());
    page.show(QStringLiteral("Group 0"));
    auto delays = page.c->notifier(delayDataSourceProvider);
    qint64 value = 1;
    for (auto _ : state) {
        for (int k = 0; k < 1000; ++k) {
            const int g = k % 10; // results for the shown group and nine others
            const int p = (k / 10) % kProxiesPerGroup;
            delays->setDelay(models::Delay{QStringLiteral("HK %1-%2 Netflix").arg(g).arg(p), QStringLiteral("http://t"),
                                           value++});
        }
        benchmark::DoNotOptimize(page.shown->rowCount());
    }
    state.counters["results"] = benchmark::Counter(1000, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ThousandDelayResults)->Unit(benchmark::kMillisecond);

// A tab switch: the next group's cards are built and it becomes the current group.
void BM_TabSwitch(benchmark::State &state)
{
    Page page;
    page.c->notifier(groupsProvider)->setState(groupList(0));
    page.groups.attach(page.c.get());
    page.show(QStringLiteral("Group 0"));
    int i = 0;
    for (auto _ : state) {
        page.show(QStringLiteral("Group %1").arg(++i % kGroups));
        benchmark::DoNotOptimize(page.shown->rowCount());
        page.turn();
    }
}
BENCHMARK(BM_TabSwitch)->Unit(benchmark::kMillisecond);

#ifdef QUORVEL_STANDIN_PATH
// ---------------------------------------------------------------------------
// A delay test of 1,000 proxies on the stand-in core, as the page's button runs
// it: 600 proxies answer at once (a loopback server that accepts), 300 refuse
// (a closed loopback port) and 100 never answer (a loopback listener whose
// queue is full drops their handshakes), so the test waits out the core's 5 s
// time-out. The results reach the shown group's cards as they arrive.

constexpr int kTested = 1000;
constexpr int kCoreTimeoutMs = 5000; // what the controller asks of the core per test

// A loopback listener that never accepts: its queue fills with the first
// handshakes and later ones get no answer.
class SilentListener
{
public:
    SilentListener()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), size) != 0 || ::listen(m_fd, 0) != 0
            || ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &size) != 0)
            return;
        m_port = ntohs(address.sin_port);
    }
    ~SilentListener()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    SilentListener(const SilentListener &) = delete;
    SilentListener &operator=(const SilentListener &) = delete;
    [[nodiscard]] quint16 port() const { return m_port; }

private:
    int m_fd = -1;
    quint16 m_port = 0;
};

quint16 closedLoopbackPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

struct CoreRun {
    QTemporaryDir root;
    core::LocalPipeServer server;
    core::CoreEventManager events;
    std::unique_ptr<core::CoreService> service;
    std::unique_ptr<core::CoreController> controller;
    QTcpServer live;
    SilentListener silent;
    quint16 closed = closedLoopbackPort();
    QList<models::Proxy> proxies;

    CoreRun()
    {
        live.listen(QHostAddress::LocalHost, 0);
        // Accepted connections are dropped at once; the handshake is what is timed.
        QObject::connect(&live, &QTcpServer::newConnection, &live, [this] {
            while (auto *peer = live.nextPendingConnection()) {
                peer->abort();
                peer->deleteLater();
            }
        });
        core::CoreServiceOptions options;
        options.pipeName = core::pipeNameFor(int(::getpid() % 100000)) + QStringLiteral("_proxies_bench");
        options.corePath = QStringLiteral(QUORVEL_STANDIN_PATH);
        service = std::make_unique<core::CoreService>(server, events, options);
        const QDir dir(root.path());
        dir.mkpath(QStringLiteral("assets"));
        dir.mkpath(QStringLiteral("home"));
        for (const QString &name : core::CoreController::geoDataFiles()) {
            QFile file(dir.filePath(QStringLiteral("assets/") + name));
            (void)file.open(QIODevice::WriteOnly);
        }
        controller = std::make_unique<core::CoreController>(
            *service, core::CoreControllerPaths{dir.filePath(QStringLiteral("home")), dir.filePath(QStringLiteral("assets")),
                                                dir.filePath(QStringLiteral("tmp"))});
        QByteArray yaml = "mixed-port: 0\nproxies:\n";
        for (int i = 0; i < kTested; ++i) {
            const quint16 port = i % 10 < 6 ? live.serverPort() : (i % 10 < 9 ? closed : silent.port());
            yaml += "  - {name: node-" + QByteArray::number(i) + ", type: socks5, server: 127.0.0.1, port: "
                    + QByteArray::number(port) + "}\n";
            proxies.append(models::Proxy{QStringLiteral("node-%1").arg(i), QStringLiteral("Socks5"), std::nullopt});
        }
        yaml += "proxy-groups:\n  - name: Proxy\n    type: select\n    proxies:\n";
        for (int i = 0; i < kTested; ++i)
            yaml += "      - node-" + QByteArray::number(i) + "\n";
        QFile config(dir.filePath(QStringLiteral("home/config.yaml")));
        if (config.open(QIODevice::WriteOnly))
            config.write(yaml);
    }
    bool start()
    {
        if (!live.isListening() || silent.port() == 0)
            return false;
        (void)QCoro::waitFor(controller->preload());
        if (!QCoro::waitFor(controller->init(10)))
            return false;
        return QCoro::waitFor(controller->setupConfig({})).isEmpty();
    }
    ~CoreRun()
    {
        if (service->isConnected() || service->hasProcess())
            (void)QCoro::waitFor(controller->destroy());
    }
};

void BM_DelayTestOnTheCore(benchmark::State &state)
{
    CoreRun core;
    if (!core.start()) {
        state.SkipWithError("the stand-in core did not start");
        return;
    }
    providers::testing::Harness harness;
    auto overrides = harness.services();
    overrides.push_back(actions::coreControllerProvider.overrideWithValue(
        std::shared_ptr<actions::CoreApi>(std::make_shared<actions::ControllerCoreApi>(*core.controller))));
    auto c = std::make_unique<st::Container>(std::move(overrides));
    // Deliveries run on the event loop, as in the application.
    c->setPostHook([](std::function<void()> fn) { QTimer::singleShot(0, qApp, std::move(fn)); });
    const QString url = QStringLiteral("http://127.0.0.1:%1/generate_204").arg(core.live.serverPort());
    c->notifier(appSettingProvider)->update([url](models::AppSettingProps s) {
        s.testUrl = url;
        return s;
    });
    models::Group group;
    group.name = QStringLiteral("Proxy");
    group.hidden = false;
    group.all = core.proxies;
    c->notifier(groupsProvider)->setState({group});
    proxies::GroupProxiesModel shown;
    shown.setGroupName(group.name);
    shown.attach(c.get());

    double worst = 0;
    int answered = 0;
    for (auto _ : state) {
        c->notifier(delayDataSourceProvider)->setState(models::DelayMap{});
        QElapsedTimer clock;
        clock.start();
        QCoro::waitFor(actions::delayTest(*c, core.proxies, std::nullopt));
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000.0);
        worst = std::max(worst, ms);
        answered = 0;
        for (int row = 0; row < shown.rowCount(); ++row) {
            const QVariant delay = shown.data(shown.index(row), proxies::GroupProxiesModel::DelayRole);
            if (!delay.isNull() && delay.toLongLong() != 0)
                ++answered;
        }
    }
    if (answered != kTested)
        state.SkipWithError("not every card shows a result");
    state.counters["worst_ms"] = worst;
    state.counters["goal_ms"] = kCoreTimeoutMs + 1000;
    state.counters["answered"] = answered;
}
BENCHMARK(BM_DelayTestOnTheCore)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
