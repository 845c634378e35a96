// The dashboard's commands on the action harness (fake core, fake dialogs): the core
// restart asks first and does nothing while the core starts or when cancelled; the
// summaries open their pages; the mode switch re-applies the mode.
#include "views/dashboard/connection_timer.h"
#include "views/dashboard/dashboard_cards_state.h"
#include "views/dashboard/dashboard_state.h"
#include "views/dashboard/memory_reading.h"

#include "action_harness.h"

#include "actions/core_action.h"
#include "l10n/app_localizations.h"
#include "providers/qml/facade.h"
#include "providers/runtime_providers.h"
#include "providers/services.h"

#include <QSignalSpy>

#include <vector>

namespace quorvel::actions::testing {
namespace {

namespace pv = quorvel::providers;
namespace db = quorvel::dashboard;

struct DashboardCommands : ::testing::Test {
    ActionHarness h{models::Config{}};
    void SetUp() override { pv::qml::installContainer(h.c.get()); }
    void TearDown() override
    {
        db::ConnectionDurationController::resetShared();
        db::DashboardState::setSubscriptionSource({});
        db::DashboardState::setRenewalSink({});
        pv::qml::resetFacade();
    }
};

TEST_F(DashboardCommands, RestartCoreAsksFirst)
{
    struct Case
    {
        const char *what;
        models::CoreStatus core;
        std::optional<bool> answer;
        const char *message; // none when no dialog
        bool restarts;
    };
    const Case cases[] = {
        {"starting: nothing", models::CoreStatus::connecting, true, nullptr, false},
        {"disconnected, cancelled", models::CoreStatus::disconnected, false, "restartCoreTip", false},
        {"disconnected, dismissed", models::CoreStatus::disconnected, std::nullopt, "restartCoreTip", false},
        {"connected, confirmed", models::CoreStatus::connected, true, "forceRestartCoreTip", true},
    };
    for (const Case &c : cases) {
        h.ui->messages.clear();
        h.coreApi->calls.clear();
        h.ui->messageAnswers = {c.answer};
        h.c->notifier(pv::coreStatusProvider)->setState(c.core);
        db::DashboardState dash;
        h.drive(dash.restartCoreTask());
        if (c.message) {
            ASSERT_EQ(h.ui->messages.size(), 1) << c.what;
            EXPECT_EQ(h.ui->messages.first().text, l10n::AppLocalizations::lookup(QString::fromLatin1(c.message))) << c.what;
        } else {
            EXPECT_TRUE(h.ui->messages.isEmpty()) << c.what;
        }
        EXPECT_EQ(h.coreApi->calls.contains(QStringLiteral("shutdown")), c.restarts)
            << c.what << ": " << h.coreApi->calls.join(' ').toStdString();
    }
}

// The plan card hands the shop the plan to renew, with whatever of it the account
// knows, before the shop's page is current; without a subscription it hands nothing.
TEST_F(DashboardCommands, SummariesOpenTheirPages)
{
    panel::QuorvelPlan plan;
    plan.id = 7;
    plan.name = QStringLiteral("Pro");
    struct Case
    {
        const char *what;
        bool subscribed;
        bool node;
        models::PageLabel want;
        std::optional<db::PlanRenewal> renewal;
        std::optional<panel::QuorvelPlan> plan = std::nullopt;
    };
    const Case cases[] = {
        {"node, active plan", true, true, models::PageLabel::proxies, std::nullopt},
        {"node, no plan", false, true, models::PageLabel::shop, std::nullopt},
        {"plan card, active plan", true, false, models::PageLabel::shop,
         db::PlanRenewal{7, QStringLiteral("Pro"), plan}, plan},
        {"plan card, plan unknown", true, false, models::PageLabel::shop,
         db::PlanRenewal{7, QStringLiteral("Pro"), std::nullopt}},
        {"plan card, no plan", false, false, models::PageLabel::shop, std::nullopt},
    };
    for (const Case &c : cases) {
        const bool subscribed = c.subscribed;
        const qint64 now = h.nowMs;
        const std::optional<panel::QuorvelPlan> known = c.plan;
        db::DashboardState::setSubscriptionSource([subscribed, now, known]() -> std::optional<panel::QuorvelSubscription> {
            if (!subscribed)
                return std::nullopt;
            panel::QuorvelSubscription s;
            s.planId = 7;
            s.planName = QStringLiteral("Pro");
            s.plan = known;
            s.totalBytes = 1LL << 30;
            s.expiresAt = QDateTime::fromMSecsSinceEpoch(now + 3600'000);
            return s;
        });
        QList<db::PlanRenewal> handed;
        QList<models::PageLabel> pageWhenHanded;
        db::DashboardState::setRenewalSink([&](const db::PlanRenewal &r) {
            handed.append(r);
            pageWhenHanded.append(h.c->read(pv::currentPageLabelProvider));
        });
        h.c->notifier(pv::currentPageLabelProvider)->setState(models::PageLabel::dashboard);
        db::DashboardState dash;
        if (c.node)
            dash.openNode();
        else
            dash.openPlan();
        EXPECT_EQ(h.c->read(pv::currentPageLabelProvider), c.want) << c.what;
        if (c.renewal) {
            ASSERT_EQ(handed.size(), 1) << c.what;
            EXPECT_TRUE(handed.first() == *c.renewal) << c.what;
            EXPECT_EQ(pageWhenHanded.first(), models::PageLabel::dashboard) << c.what << ": handed before the shop opens";
        } else {
            EXPECT_TRUE(handed.isEmpty()) << c.what;
        }
    }
}

TEST_F(DashboardCommands, ModeSwitchShowsDirectAsRule)
{
    db::DashboardState dash;
    struct Case { models::Mode mode; bool globalShown; };
    for (const Case c : {Case{models::Mode::direct, false}, Case{models::Mode::global, true}, Case{models::Mode::rule, false}}) {
        h.c->notifier(pv::patchClashConfigProvider)->update([&](models::PatchClashConfig p) {
            p.mode = c.mode;
            return p;
        });
        h.turn();
        EXPECT_EQ(dash.globalShown(), c.globalShown) << int(c.mode);
    }
    dash.changeMode(int(models::Mode::global));
    h.turn();
    EXPECT_EQ(h.c->read(pv::patchClashConfigProvider).mode, models::Mode::global);
}

// Each switch card sets its one flag and leaves the rest of its settings as they were;
// setting the value it already has stores nothing.
TEST_F(DashboardCommands, CardSwitchesSetOnlyTheirFlag)
{
    h.c->notifier(pv::patchClashConfigProvider)->update([](models::PatchClashConfig p) {
        p.tun.device = QStringLiteral("utun9");
        p.tun.routeAddress = {QStringLiteral("10.0.0.0/8")};
        return p;
    });
    h.c->notifier(pv::networkSettingProvider)->update([](models::NetworkProps p) {
        p.systemProxy = false;
        return p;
    });
    h.c->notifier(pv::vpnSettingProvider)->update([](models::VpnProps p) {
        p.enable = false;
        return p;
    });
    int tunChanges = 0;
    int proxyChanges = 0;
    int vpnChanges = 0;
    const auto t = h.c->listen<models::PatchClashConfig>(pv::patchClashConfigProvider,
                                                         [&](const auto &, const auto &) { ++tunChanges; });
    const auto n = h.c->listen<models::NetworkProps>(pv::networkSettingProvider,
                                                     [&](const auto &, const auto &) { ++proxyChanges; });
    const auto v = h.c->listen<models::VpnProps>(pv::vpnSettingProvider, [&](const auto &, const auto &) { ++vpnChanges; });
    const models::PatchClashConfig config = h.c->read(pv::patchClashConfigProvider);
    const models::NetworkProps network = h.c->read(pv::networkSettingProvider);
    const models::VpnProps vpn = h.c->read(pv::vpnSettingProvider);

    db::DashboardCardsState cards;
    struct Case { const char *what; std::function<void()> act; int tun, proxy, vpn; };
    const Case cases[] = {
        {"TUN on", [&] { cards.setTun(true); }, 1, 0, 0},
        {"TUN on again", [&] { cards.setTun(true); }, 1, 0, 0},
        {"system proxy on", [&] { cards.setSystemProxy(true); }, 1, 1, 0},
        {"system proxy on again", [&] { cards.setSystemProxy(true); }, 1, 1, 0},
        {"VPN on", [&] { cards.setVpn(true); }, 1, 1, 1},
        {"VPN on again", [&] { cards.setVpn(true); }, 1, 1, 1},
    };
    for (const Case &c : cases) {
        c.act();
        h.turn();
        EXPECT_EQ(tunChanges, c.tun) << c.what;
        EXPECT_EQ(proxyChanges, c.proxy) << c.what;
        EXPECT_EQ(vpnChanges, c.vpn) << c.what;
    }
    models::PatchClashConfig wantConfig = config;
    wantConfig.tun.enable = true;
    EXPECT_TRUE(h.c->read(pv::patchClashConfigProvider) == wantConfig) << "only tun.enable changed";
    models::NetworkProps wantNetwork = network;
    wantNetwork.systemProxy = true;
    EXPECT_TRUE(h.c->read(pv::networkSettingProvider) == wantNetwork);
    models::VpnProps wantVpn = vpn;
    wantVpn.enable = true;
    EXPECT_TRUE(h.c->read(pv::vpnSettingProvider) == wantVpn);
    EXPECT_TRUE(cards.tun());
    EXPECT_TRUE(cards.systemProxy());
    EXPECT_TRUE(cards.vpn());
}

// The cards follow the chosen list and the state they watch.
TEST_F(DashboardCommands, CardsFollowTheirState)
{
    using W = models::DashboardWidget;
    db::DashboardCardsState cards;
    h.c->notifier(pv::appSettingProvider)->update([](models::AppSettingProps p) {
        p.dashboardWidgets = {W::vpnButton, W::memoryInfo, W::networkSpeed};
        return p;
    });
    h.c->notifier(pv::localIpProvider)->setState(std::optional<QString>(QString()));
    h.c->notifier(pv::networkDetectionProvider)->setState(models::NetworkDetectionState{false, std::nullopt});
    h.c->notifier(pv::totalTrafficProvider)->setState(models::Traffic{qint64(1536), qint64(0)});
    h.turn();
    const QVariantList shown = cards.cards();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0].toMap().value(QStringLiteral("kind")).toInt(), int(W::vpnButton));
    EXPECT_EQ(shown[0].toMap().value(QStringLiteral("headerKey")).toString(), QStringLiteral("VPN"));
    EXPECT_TRUE(shown[0].toMap().value(QStringLiteral("fixedHeader")).toBool());
    EXPECT_EQ(shown[1].toMap().value(QStringLiteral("kind")).toInt(), int(W::memoryInfo));
    EXPECT_EQ(shown[2].toMap().value(QStringLiteral("rows")).toInt(), 2);
    EXPECT_EQ(cards.intranetLineIndex(), int(db::IntranetLine::noNetwork));
    EXPECT_EQ(cards.detectionLineIndex(), int(db::DetectionLine::timeout));
    EXPECT_EQ(cards.uploadTotal().value(QStringLiteral("value")).toString(), QStringLiteral("1.5"));
    EXPECT_EQ(cards.uploadTotal().value(QStringLiteral("unit")).toString(), QStringLiteral("KB"));
    EXPECT_DOUBLE_EQ(cards.uploadArc(), 1537);
    EXPECT_DOUBLE_EQ(cards.downloadArc(), 1);
    EXPECT_EQ(cards.speedPoints().size(), 2) << "no samples: the two leading points";

    h.c->notifier(pv::networkDetectionProvider)
        ->setState(models::NetworkDetectionState{false, models::IpInfo{QStringLiteral("203.0.113.7"), QStringLiteral("JP")}});
    h.turn();
    EXPECT_EQ(cards.detectionLineIndex(), int(db::DetectionLine::address));
    EXPECT_EQ(cards.detectionIp(), QStringLiteral("203.0.113.7"));
    EXPECT_EQ(cards.detectionFlag(), db::countryCodeToEmoji(QStringLiteral("JP")));

    cards.showDetectionTip();
    h.turn();
    ASSERT_EQ(h.ui->messages.size(), 1);
    EXPECT_EQ(h.ui->messages.first().title, l10n::AppLocalizations::lookup(QStringLiteral("tip")));
    EXPECT_EQ(h.ui->messages.first().text, l10n::AppLocalizations::lookup(QStringLiteral("detectionTip")));
    EXPECT_FALSE(h.ui->messages.first().cancelable) << "only the confirm button";
}

// A traffic sample a second tells only the speeds; off screen nothing is told while the
// values keep following the providers, and each kind of change is told once on return.
TEST_F(DashboardCommands, StatesTellOnlyWhatMovedAndNothingOffScreen)
{
    db::DashboardState dash;
    db::DashboardCardsState cards;
    h.turn();
    QSignalSpy dashChanged(&dash, &db::DashboardState::changed);
    QSignalSpy dashTraffic(&dash, &db::DashboardState::trafficChanged);
    QSignalSpy dashTimer(&dash, &db::DashboardState::timerChanged);
    QSignalSpy cardsChanged(&cards, &db::DashboardCardsState::changed);
    QSignalSpy cardsTraffic(&cards, &db::DashboardCardsState::trafficChanged);
    const auto counts = [&] {
        return std::vector<qsizetype>{dashChanged.count(), dashTraffic.count(), dashTimer.count(), cardsChanged.count(),
                                      cardsTraffic.count()};
    };
    const auto clear = [&] {
        for (QSignalSpy *spy : {&dashChanged, &dashTraffic, &dashTimer, &cardsChanged, &cardsTraffic}) {
            spy->clear();
        }
    };
    auto &timer = db::ConnectionDurationController::shared(h.c->read(pv::timerSourceProvider),
                                                           h.c->read(pv::clockProvider));
    const auto sample = [&](qint64 up, qint64 down) {
        h.c->notifier(pv::trafficsProvider)->add(models::Traffic{models::Number(up), models::Number(down)});
        Q_EMIT timer.elapsedChanged();
        h.turn();
    };

    sample(1000, 5000);
    EXPECT_EQ(counts(), (std::vector<qsizetype>{0, 1, 1, 0, 1})) << "the rest of the page stays put";
    EXPECT_EQ(dash.uploadText(), db::speedPillText(1000));

    clear();
    dash.setShown(false);
    cards.setShown(false);
    sample(2000, 6000);
    sample(3000, 7000);
    h.c->notifier(pv::totalTrafficProvider)->setState(models::Traffic{qint64(30000), qint64(70000)});
    h.c->notifier(pv::networkDetectionProvider)
        ->setState(models::NetworkDetectionState{false, models::IpInfo{QStringLiteral("203.0.113.7"), QStringLiteral("JP")}});
    h.turn();
    EXPECT_EQ(counts(), (std::vector<qsizetype>{0, 0, 0, 0, 0})) << "off screen";
    EXPECT_EQ(dash.uploadText(), db::speedPillText(3000)) << "the values still follow";
    EXPECT_TRUE(dash.hasLocation());
    EXPECT_EQ(cards.detectionIp(), QStringLiteral("203.0.113.7"));
    EXPECT_DOUBLE_EQ(cards.uploadArc(), 30001);

    dash.setShown(true);
    cards.setShown(true);
    EXPECT_EQ(counts(), (std::vector<qsizetype>{1, 1, 1, 1, 1})) << "each change told once on return";
    dash.setShown(true);
    cards.setShown(true);
    h.turn();
    EXPECT_EQ(counts(), (std::vector<qsizetype>{1, 1, 1, 1, 1})) << "nothing more";
}

/// A core link that tells its memory, or fails to.
class MemoryCoreApi final : public FakeCoreApi
{
public:
    QCoro::Task<qint64> getMemory() override
    {
        calls.append(QStringLiteral("getMemory"));
        if (fails) {
            throw std::runtime_error("no reply");
        }
        co_return coreBytes;
    }
    QCoro::Task<> requestGc() override
    {
        calls.append(QStringLiteral("requestGc"));
        co_return;
    }
    qint64 coreBytes = 0;
    bool fails = false;
};

struct MemoryCards : ::testing::Test {
    ActionHarness h;
    std::shared_ptr<MemoryCoreApi> core = std::make_shared<MemoryCoreApi>();
    static constexpr qint64 kClient = 100LL << 20;
    void SetUp() override
    {
        h.coreApi = core;
        h.makeActions(pv::buildConfigOverrides(models::Config{}));
        pv::qml::installContainer(h.c.get());
        db::MemoryReading::resetShared({[] { return kClient; }, h.timers.get()});
    }
    void TearDown() override
    {
        db::MemoryReading::resetShared();
        db::ConnectionDurationController::resetShared();
        pv::qml::resetFacade();
    }
};

// The reading is the client's memory, plus the core's own figure only while the pipe
// is up; a core that fails to answer leaves the client's figure standing.
TEST_F(MemoryCards, ReadingAddsTheCoreWhileConnected)
{
    struct Case
    {
        const char *what;
        bool connected;
        bool fails;
        qint64 want;
        bool asksCore;
    };
    const Case cases[] = {
        {"no pipe", false, false, kClient, false},
        {"connected", true, false, kClient + (30LL << 20), true},
        {"core fails", true, true, kClient, true},
    };
    for (const Case &c : cases) {
        core->calls.clear();
        core->connected = c.connected;
        core->fails = c.fails;
        core->coreBytes = 30LL << 20;
        h.drive(db::MemoryReading::shared().readOnce());
        EXPECT_EQ(db::MemoryReading::shared().bytes(), c.want) << c.what;
        EXPECT_EQ(core->calls.contains(QStringLiteral("getMemory")), c.asksCore) << c.what;
    }
}

// The first card starts the polling on the next turn, every card shows the one reading,
// the next one comes 2 s after the last, and none comes once the last card is gone.
// A press on a card asks the core to collect its garbage.
TEST_F(MemoryCards, CardsShareOnePolling)
{
    core->connected = true;
    core->coreBytes = 1LL << 20;
    auto first = std::make_unique<db::MemoryCardState>();
    EXPECT_EQ(first->value(), QStringLiteral("0"));
    h.advance(0);
    h.turn();
    EXPECT_EQ(core->count(QStringLiteral("getMemory")), 1);
    const db::MemoryCardState second;
    EXPECT_EQ(second.value(), first->value()) << "one reading for every card";
    EXPECT_EQ(first->value() + first->unit(), QStringLiteral("101MB"));
    EXPECT_EQ(db::MemoryReading::shared().viewers(), 2);

    core->coreBytes = 2LL << 20;
    h.advance(1999);
    h.turn();
    EXPECT_EQ(core->count(QStringLiteral("getMemory")), 1) << "not before 2 s";
    h.advance(1);
    h.turn();
    EXPECT_EQ(core->count(QStringLiteral("getMemory")), 2);
    EXPECT_EQ(second.value() + second.unit(), QStringLiteral("102MB"));

    first->collectGarbage();
    h.turn();
    EXPECT_EQ(core->count(QStringLiteral("requestGc")), 1);

    first.reset();
    EXPECT_EQ(db::MemoryReading::shared().viewers(), 1);
    h.advance(2000);
    h.turn();
    EXPECT_EQ(core->count(QStringLiteral("getMemory")), 3) << "a card still looks";
}

// While the connection timer counts, its text redraws the window every second: a new
// figure waits for that tick instead of drawing a frame of its own. The first figure,
// and every figure while the timer stands, shows at once.
TEST_F(MemoryCards, NewFiguresWaitForTheTimerTickWhileItCounts)
{
    // Timers of its own that the test never runs: the timer ticks only when told.
    auto ticks = std::make_shared<quorvel::testing::FakeTimerSource>();
    auto &timer = db::ConnectionDurationController::shared(ticks, [] { return qint64(1'700'000'000'000); });
    timer.sync(QStringLiteral("rule|HK"), db::ConnectionStatus::connected);
    ASSERT_TRUE(timer.counting());
    core->connected = true;
    core->coreBytes = 1LL << 20;
    const db::MemoryCardState card;
    QSignalSpy told(&card, &db::MemoryCardState::changed);
    h.advance(0);
    h.turn();
    EXPECT_EQ(card.value() + card.unit(), QStringLiteral("101MB")) << "the first figure at once";
    EXPECT_EQ(told.count(), 1);

    core->coreBytes = 2LL << 20;
    h.advance(2000);
    h.turn();
    EXPECT_EQ(core->count(QStringLiteral("getMemory")), 2);
    EXPECT_EQ(card.value() + card.unit(), QStringLiteral("101MB")) << "waits for the tick";
    EXPECT_EQ(told.count(), 1);
    Q_EMIT timer.elapsedChanged();
    EXPECT_EQ(card.value() + card.unit(), QStringLiteral("102MB"));
    EXPECT_EQ(told.count(), 2);
    Q_EMIT timer.elapsedChanged();
    EXPECT_EQ(told.count(), 2) << "one tick tells one waiting figure once";

    timer.sync(QString(), db::ConnectionStatus::disconnected);
    ASSERT_FALSE(timer.counting());
    core->coreBytes = 3LL << 20;
    h.advance(2000);
    h.turn();
    EXPECT_EQ(card.value() + card.unit(), QStringLiteral("103MB")) << "no tick to wait for";

    core->coreBytes = 4LL << 20;
    timer.sync(QStringLiteral("rule|HK"), db::ConnectionStatus::connected);
    h.advance(2000);
    h.turn();
    EXPECT_EQ(card.value() + card.unit(), QStringLiteral("103MB"));
    db::ConnectionDurationController::resetShared();
    EXPECT_EQ(card.value() + card.unit(), QStringLiteral("104MB")) << "a timer gone tells what waited";
}

TEST_F(MemoryCards, NoPollingWithoutACard)
{
    core->connected = true;
    {
        const db::MemoryCardState card;
        h.advance(0);
        h.turn();
    }
    EXPECT_EQ(db::MemoryReading::shared().viewers(), 0);
    h.advance(10'000);
    h.turn();
    EXPECT_EQ(core->count(QStringLiteral("getMemory")), 1);
}

// Only a card on screen counts as a viewer: a window in the tray reads no memory.
TEST_F(MemoryCards, OffScreenCardsDoNotPoll)
{
    core->connected = true;
    auto hidden = std::make_unique<db::MemoryCardState>();
    hidden->setShown(false);
    EXPECT_EQ(db::MemoryReading::shared().viewers(), 0);
    h.advance(4000);
    h.turn();
    EXPECT_EQ(core->count(QStringLiteral("getMemory")), 0);

    hidden->setShown(true);
    EXPECT_EQ(db::MemoryReading::shared().viewers(), 1);
    h.advance(0);
    h.turn();
    EXPECT_EQ(core->count(QStringLiteral("getMemory")), 1) << "read again on the turn after it shows";

    const db::MemoryCardState shown;
    hidden->setShown(false);
    hidden.reset();
    EXPECT_EQ(db::MemoryReading::shared().viewers(), 1) << "a card gone while off screen counts once";
    h.advance(2000);
    h.turn();
    EXPECT_EQ(core->count(QStringLiteral("getMemory")), 2);
}

} // namespace
} // namespace quorvel::actions::testing
