// The dashboard's commands on the action harness (fake core, fake dialogs): the core
// restart asks first and does nothing while the core starts or when cancelled; the
// summaries open their pages; the mode switch re-applies the mode.
#include "views/dashboard/connection_timer.h"
#include "views/dashboard/dashboard_cards_state.h"
#include "views/dashboard/dashboard_state.h"

#include "action_harness.h"

#include "actions/core_action.h"
#include "l10n/app_localizations.h"
#include "providers/qml/facade.h"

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
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].toMap().value(QStringLiteral("kind")).toInt(), int(W::vpnButton));
    EXPECT_EQ(shown[0].toMap().value(QStringLiteral("headerKey")).toString(), QStringLiteral("VPN"));
    EXPECT_TRUE(shown[0].toMap().value(QStringLiteral("fixedHeader")).toBool());
    EXPECT_EQ(shown[1].toMap().value(QStringLiteral("rows")).toInt(), 2);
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

} // namespace
} // namespace quorvel::actions::testing
