// The dashboard on a real X server at 1280 and 400 px, light and dark, text scale 0.8
// and 1.4, connected with an active plan, saved as PNG next to the test. Colours are
// read at known places: the page background, the connected power button in the accent,
// the selected mode, the plan card, the speed pills' tints; the column stays inside the
// window and at most 430 px wide, and the controls show keyboard focus.
#include "views/dashboard/connection_timer.h"
#include "views/dashboard/dashboard_state.h"
#include "views/dashboard/traffic_details_state.h"

#include "providers/network_detection.h"
#include "providers/qml/facade.h"
#include "providers/runtime_providers.h"
#include "providers/settings_providers.h"
#include "widgets/color_scheme.h"
#include "widgets/theme.h"
#include "qml_plugins.h"

#include "focus_pixels.h"
#include "pixel_scene.h"
#include "provider_fakes.h"

#include <QCursor>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace quorvel::testing::pixels;
namespace pr = quorvel::providers;
namespace st = quorvel::state;
namespace models = quorvel::models;
namespace db = quorvel::dashboard;

namespace {

const QColor kAccent(0xFF2F8AF7);
const QColor kLightPage(0xFFF6FAFF);

class DashboardPixels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_container = m_harness.make();
        pr::qml::installContainer(m_container.get());
        st::Container &c = *m_container;
        c.notifier(pr::runTimeProvider)->setState(qint64(1));
        c.notifier(pr::networkDetectionProvider)
            ->setState(models::NetworkDetectionState{false, models::IpInfo{QStringLiteral("203.0.113.7"), QStringLiteral("JP")}});
        c.notifier(pr::trafficsProvider)->add(models::Traffic{models::Number(qint64(1536)), models::Number(qint64(2 << 20))});
        c.notifier(pr::coreStatusProvider)->setState(models::CoreStatus::connected);
        db::DashboardState::setSubscriptionSource([] {
            quorvel::panel::QuorvelSubscription s;
            s.planName = QStringLiteral("Pro 100G 年付不限设备高速专线套餐");
            s.totalBytes = 100LL << 30;
            s.uploadBytes = 1LL << 30;
            s.downloadBytes = 1LL << 29;
            s.expiresAt = QDateTime::fromMSecsSinceEpoch(40LL * 24 * 3600 * 1000);
            return std::optional(s);
        });
    }
    void TearDown() override
    {
        m_scene.reset();
        db::ConnectionDurationController::resetShared();
        db::DashboardState::setSubscriptionSource({});
        pr::qml::resetFacade();
        m_container.reset();
    }

    bool load(const Look &look, const QString &name)
    {
        QCursor::setPos(0, look.height - 1);
        m_scene = std::make_unique<PixelScene>(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
        const bool shown = m_scene->loadQml(R"(
import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Dashboard
Item {
    id: root
    property bool dark: false
    property real textScale: 1
    Binding { target: Theme.scheme; property: "dark"; value: root.dark }
    Binding { target: Theme; property: "textScale"; value: root.textScale }
    DashboardPage { objectName: "dashboard"; anchors.fill: parent }
}
)",
                                            look);
        if (shown) {
            // The pointer rests on the page's margin, so no card shows its hover layer.
            QCursor::setPos(m_scene->window()->mapToGlobal(QPoint(2, look.height - 2)));
            QTest::mouseMove(m_scene->window(), QPoint(2, look.height - 2));
            QTest::qWait(50);
            m_harness.turn();
            m_scene->grab(name, 400);
        }
        return shown;
    }

    pr::testing::Harness m_harness;
    std::unique_ptr<st::Container> m_container;
    std::unique_ptr<PixelScene> m_scene;
};

TEST_F(DashboardPixels, ConnectedPageAtBothWidthsLightAndDark)
{
    for (const int width : {1280, 400}) {
        for (const bool dark : {false, true}) {
            for (const double scale : {0.8, 1.4}) {
                const Look look{width, 900, dark, scale};
                const QString name = QStringLiteral("dashboard-%1-%2-%3").arg(width).arg(look.scheme()).arg(scale);
                SCOPED_TRACE(name.toStdString());
                ASSERT_TRUE(load(look, name));
                PixelScene &s = *m_scene;
                const QColor surface = s.theme()->scheme()->property("surface").value<QColor>();
                const QColor page = dark ? surface : kLightPage;

                auto *body = s.find("dashboardBody");
                ASSERT_NE(body, nullptr);
                EXPECT_LE(body->width(), 430);
                const QPointF bodyLeft = body->mapToScene(QPointF(0, 0));
                EXPECT_GE(bodyLeft.x(), 16 - 0.5);
                EXPECT_LE(bodyLeft.x() + body->width(), width - 16 + 0.5);
                EXPECT_NEAR(bodyLeft.x() + body->width() / 2, width / 2.0, 1) << "centred";
                expectNear(s.at(2, s.window()->height() - 2), page, "page background");

                auto *power = s.find("powerButton");
                ASSERT_NE(power, nullptr);
                EXPECT_EQ(power->width(), 154);
                expectNear(s.at(power, {12, 77}), kAccent, "connected circle");
                auto *status = s.find("powerStatus");
                ASSERT_NE(status, nullptr);
                EXPECT_EQ(status->property("text").toString(), QStringLiteral("已连接"));

                auto *rule = s.find("modeItem_0");
                auto *global = s.find("modeItem_1");
                ASSERT_NE(rule, nullptr);
                ASSERT_NE(global, nullptr);
                expectNear(s.at(rule, {10, rule->height() / 2}), kAccent, "rule selected");
                expectNear(s.at(global, {global->width() - 12, global->height() / 2}), surface, "global clear");

                auto *plan = s.find("planSummary");
                ASSERT_NE(plan, nullptr);
                EXPECT_LE(plan->width(), body->width());
                expectNear(s.at(plan, {24, 2}), kAccent, "plan card");
                // Texts that do not fit are cut, never spill out of the card.
                for (const char *text : {"planName", "planAction"}) {
                    auto *t = findItem(plan, QString::fromLatin1(text));
                    ASSERT_NE(t, nullptr) << text;
                    const QPointF r = t->mapToItem(plan, QPointF(t->width(), t->height()));
                    EXPECT_LE(r.x(), plan->width()) << text;
                    EXPECT_LE(r.y(), plan->height()) << text;
                }
                auto *up = findItem(s.find("uploadPill"), QStringLiteral("pillSquare"));
                ASSERT_NE(up, nullptr);
                expectNear(s.at(up, {2, 11}), over(QColor(0xFF35C88F), 0.12, page), "upload tint");

                auto *timer = s.find("connectionTimer");
                ASSERT_NE(timer, nullptr);
                EXPECT_EQ(timer->property("text").toString(), QStringLiteral("00:00:00"));
            }
        }
    }
}

TEST_F(DashboardPixels, ControlsShowKeyboardFocus)
{
    ASSERT_TRUE(load(Look{1280, 900, false, 1.0}, QStringLiteral("dashboard-focus")));
    struct Case { const char *control; QPointF layerPoint; };
    const Case cases[] = {
        {"powerButton", {12, 77}}, {"nodeSummary", {6, 30}}, {"planSummary", {6, 28}},
        {"locationSummary", {3, 3}}, {"modeItem_0", {12, 18}},
    };
    for (const Case &c : cases)
        quorvel::testing::expectVisibleFocus(m_scene->window(), m_scene->find(c.control), c.layerPoint, 0.10, c.control);
}

// The traffic details with 30 days of equal traffic (half up, half down, rate 1): the
// area under the total fills the plot's foot, the table's header takes the accent tint,
// the total column is in the accent, and the selected day's tooltip stays inside the chart.
TEST_F(DashboardPixels, TrafficDetailsAtBothWidthsLightAndDark)
{
    const QDateTime now(QDate(2026, 4, 10), QTime(12, 0), QTimeZone::utc());
    const qint64 nowMs = now.toMSecsSinceEpoch();
    db::TrafficDetailsState::setSources({nullptr, [nowMs] { return nowMs; }, QTimeZone::utc(),
                                         [now]() -> QCoro::Task<QList<quorvel::panel::QuorvelTrafficLog>> {
                                             QList<quorvel::panel::QuorvelTrafficLog> rows;
                                             for (int n = 0; n < 30; ++n)
                                                 rows.append({now.addDays(-n), 512LL << 20, 512LL << 20, 1.0});
                                             co_return rows;
                                         }});
    for (const int width : {1280, 400}) {
        for (const bool dark : {false, true}) {
            for (const double scale : {0.8, 1.4}) {
                const Look look{width, 900, dark, scale};
                const QString name = QStringLiteral("traffic-%1-%2-%3").arg(width).arg(look.scheme()).arg(scale);
                SCOPED_TRACE(name.toStdString());
                m_scene = std::make_unique<PixelScene>(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
                ASSERT_TRUE(m_scene->loadQml(R"(
import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Dashboard
Item {
    id: root
    property bool dark: false
    property real textScale: 1
    Binding { target: Theme.scheme; property: "dark"; value: root.dark }
    Binding { target: Theme; property: "textScale"; value: root.textScale }
    TrafficDetailsPage { anchors.fill: parent }
}
)",
                                             look));
                QCursor::setPos(m_scene->window()->mapToGlobal(QPoint(2, look.height - 2)));
                auto *chart = m_scene->find("trendChart");
                ASSERT_NE(chart, nullptr);
                ASSERT_TRUE(QTest::qWaitFor([&] { return chart->isVisible(); }, 5000));
                QTest::mouseClick(m_scene->window(), Qt::LeftButton, {},
                                  chart->mapToScene(QPointF(chart->width() - 8, 100)).toPoint());
                m_scene->grab(name, 400);
                PixelScene &s = *m_scene;
                const QColor surface = s.theme()->scheme()->property("surface").value<QColor>();
                const double bottom = chart->height() - 38;
                const double middle = 70 + (chart->width() - 8 - 70) / 2 + 3;
                expectNear(s.at(chart, {middle, bottom - 3}), over(QColor(0xFF1377F2), 0.14, surface), "area under the total");
                auto *tip = s.find("trendTooltip");
                ASSERT_NE(tip, nullptr);
                EXPECT_TRUE(tip->isVisible());
                EXPECT_LE(tip->x() + tip->width(), chart->width() + 0.5) << "the last day's tooltip ends at the right";
                auto *table = s.find("trafficTable");
                ASSERT_NE(table, nullptr);
                expectNear(s.at(table, {4, 12}), over(kAccent, 0.07, surface), "table header tint");
                auto *pageText = s.find("pageText");
                ASSERT_NE(pageText, nullptr);
                EXPECT_EQ(pageText->property("text").toString(), QStringLiteral("1/3"));
            }
        }
    }
    db::TrafficDetailsState::setSources({});
}

} // namespace
