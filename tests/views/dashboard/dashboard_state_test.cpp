// The dashboard's commands on the action harness (fake core, fake dialogs): the core
// restart asks first and does nothing while the core starts or when cancelled; the
// summaries open their pages; the mode switch re-applies the mode.
#include "views/dashboard/connection_timer.h"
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

TEST_F(DashboardCommands, SummariesOpenTheirPages)
{
    struct Case { const char *what; bool subscribed; bool node; models::PageLabel want; };
    const Case cases[] = {
        {"node, active plan", true, true, models::PageLabel::proxies},
        {"node, no plan", false, true, models::PageLabel::shop},
        {"plan card, active plan", true, false, models::PageLabel::shop},
        {"plan card, no plan", false, false, models::PageLabel::shop},
    };
    for (const Case &c : cases) {
        const bool subscribed = c.subscribed;
        const qint64 now = h.nowMs;
        db::DashboardState::setSubscriptionSource([subscribed, now]() -> std::optional<panel::QuorvelSubscription> {
            if (!subscribed)
                return std::nullopt;
            panel::QuorvelSubscription s;
            s.totalBytes = 1LL << 30;
            s.expiresAt = QDateTime::fromMSecsSinceEpoch(now + 3600'000);
            return s;
        });
        h.c->notifier(pv::currentPageLabelProvider)->setState(models::PageLabel::dashboard);
        db::DashboardState dash;
        if (c.node)
            dash.openNode();
        else
            dash.openPlan();
        EXPECT_EQ(h.c->read(pv::currentPageLabelProvider), c.want) << c.what;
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

} // namespace
} // namespace quorvel::actions::testing
