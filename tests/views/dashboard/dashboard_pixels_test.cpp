// The dashboard on a real X server at 1280 and 400 px, light and dark, text scale 0.8
// and 1.4, connected with an active plan, saved as PNG next to the test. Colours are
// read at known places: the page background, the connected power button in the accent,
// the selected mode, the plan card, the speed pills' tints; the column stays inside the
// window and at most 430 px wide, the status cards stand below it in a wider grid, and
// the controls show keyboard focus.
#include "views/dashboard/connection_timer.h"
#include "views/dashboard/dashboard_rules.h"
#include "views/dashboard/dashboard_state.h"
#include "views/dashboard/memory_reading.h"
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

#include <cmath>
#include <memory>
#include <vector>

using namespace quorvel::testing::pixels;
namespace pr = quorvel::providers;
namespace st = quorvel::state;
namespace models = quorvel::models;
namespace db = quorvel::dashboard;

namespace {

const QColor kAccent(0xFF2F8AF7);
const QColor kLightPage(0xFFF6FAFF);

/// Both widths, light and dark, text scale 0.8 and 1.4.
std::vector<Look> everyLook()
{
    std::vector<Look> looks;
    for (const int width : {1280, 400}) {
        for (const bool dark : {false, true}) {
            for (const double scale : {0.8, 1.4}) {
                looks.push_back(Look{width, 900, dark, scale});
            }
        }
    }
    return looks;
}

QString lookName(const char *prefix, const Look &look)
{
    return QStringLiteral("%1-%2-%3-%4").arg(QLatin1String(prefix)).arg(look.width).arg(look.scheme()).arg(look.textScale);
}

/// A scene that binds the look's scheme and text scale onto the theme around `body`;
/// on the page's background colour when `onPage`.
QByteArray sceneQml(const char *body, bool onPage = false)
{
    return QByteArrayLiteral("import QtQuick\nimport Quorvel.Widgets\nimport Quorvel.Views.Dashboard\n")
        + (onPage ? QByteArrayLiteral("Rectangle {\n    color: Theme.pageBackground\n") : QByteArrayLiteral("Item {\n"))
        + QByteArrayLiteral("    id: root\n    property bool dark: false\n    property real textScale: 1\n"
                            "    Binding { target: Theme.scheme; property: \"dark\"; value: root.dark }\n"
                            "    Binding { target: Theme; property: \"textScale\"; value: root.textScale }\n")
        + QByteArray(body) + QByteArrayLiteral("\n}\n");
}

/// The cards as the page lays them out below its column.
const char *const kCardsScene =
    "DashboardCards { x: 16; y: 16; width: Math.min(parent.width - 32, DashboardRules.maxCardsWidth) }";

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
        // The memory card reads a fixed figure and never polls during a grab.
        db::MemoryReading::resetShared({[] { return qint64(96) << 20; }, m_harness.timers.get()});
    }
    void TearDown() override
    {
        m_scene.reset();
        db::MemoryReading::resetShared();
        db::ConnectionDurationController::resetShared();
        db::DashboardState::setSubscriptionSource({});
        pr::qml::resetFacade();
        m_container.reset();
    }

    /// Shows `qml` at `look` with the pointer resting on the window's margin, so nothing
    /// shows its hover layer, and the state's posted work done; grabs it as `name` unless
    /// that is empty.
    bool show(const QByteArray &qml, const Look &look, const QString &name = {}, int settleMs = 400)
    {
        QCursor::setPos(0, look.height - 1);
        m_scene = std::make_unique<PixelScene>(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
        if (!m_scene->loadQml(qml, look)) {
            return false;
        }
        QCursor::setPos(m_scene->window()->mapToGlobal(QPoint(2, look.height - 2)));
        QTest::mouseMove(m_scene->window(), QPoint(2, look.height - 2));
        QTest::qWait(50);
        m_harness.turn();
        if (!name.isEmpty()) {
            m_scene->grab(name, settleMs);
        }
        return true;
    }

    bool load(const Look &look, const QString &name)
    {
        return show(sceneQml(R"(    DashboardPage { objectName: "dashboard"; anchors.fill: parent })"), look, name);
    }

    pr::testing::Harness m_harness;
    std::unique_ptr<st::Container> m_container;
    std::unique_ptr<PixelScene> m_scene;
};

/// Every visible text of `box` ends inside it (cut or wrapped, never spilling), and none
/// is cut short: no elided or dropped line, and a one-line text gets its whole width.
void expectTextsWhole(QQuickItem *box, const std::string &what)
{
    QList<QQuickItem *> pending{box};
    while (!pending.isEmpty()) {
        QQuickItem *it = pending.takeFirst();
        if (!it->isVisible()) {
            continue;
        }
        pending += it->childItems();
        if (!it->property("textStyle").isValid()) {
            continue;
        }
        const std::string text = what + ": " + it->property("text").toString().toStdString();
        const QPointF end = it->mapToItem(box, QPointF(std::min(it->width(), it->implicitWidth()), it->height()));
        EXPECT_LE(end.x(), box->width() + 0.5) << text;
        EXPECT_LE(end.y(), box->height() + 0.5) << text;
        EXPECT_FALSE(it->property("truncated").toBool()) << text;
        if (it->property("wrapMode").toInt() == 0) {
            EXPECT_LE(it->implicitWidth(), it->width() + 0.5) << text;
        }
    }
}

TEST_F(DashboardPixels, ConnectedPageAtBothWidthsLightAndDark)
{
    for (const Look &look : everyLook()) {
        const int width = look.width;
        const QString name = lookName("dashboard", look);
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(load(look, name));
        PixelScene &s = *m_scene;
        const QColor surface = s.theme()->scheme()->property("surface").value<QColor>();
        const QColor page = look.dark ? surface : kLightPage;

        auto *body = s.find("dashboardBody");
        ASSERT_NE(body, nullptr);
        EXPECT_LE(body->width(), 430);
        const QPointF bodyLeft = body->mapToScene(QPointF(0, 0));
        EXPECT_GE(bodyLeft.x(), 16 - 0.5);
        EXPECT_LE(bodyLeft.x() + body->width(), width - 16 + 0.5);
        EXPECT_NEAR(bodyLeft.x() + body->width() / 2, width / 2.0, 1) << "centred";
        expectNear(s.at(2, s.window()->height() - 2), page, "page background");

        // The cards stand below the column in a grid of their own, centred, as wide as
        // the page allows up to its cap: wider than the column on a wide window.
        auto *cards = s.find("dashboardCards");
        ASSERT_NE(cards, nullptr);
        const QPointF cardsAt = cards->mapToScene(QPointF(0, 0));
        EXPECT_GE(cardsAt.y(), bodyLeft.y() + body->height());
        EXPECT_NEAR(cards->width(), std::min(width - 32, 1100), 0.5);
        EXPECT_NEAR(cardsAt.x() + cards->width() / 2, width / 2.0, 1) << "centred";
        if (width == 1280) {
            EXPECT_GT(cards->width(), body->width());
        }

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

// A segment's ring crosses the selected neighbour in the accent: 3:1 there too, in
// both themes and whichever mode is selected.
TEST_F(DashboardPixels, ModeSegmentsShowFocusOverTheSelectedNeighbour)
{
    struct Case { bool dark; models::Mode mode; const char *control; };
    const Case cases[] = {
        {false, models::Mode::rule, "modeItem_1"}, {true, models::Mode::rule, "modeItem_1"},
        {false, models::Mode::global, "modeItem_0"}, {true, models::Mode::global, "modeItem_0"},
    };
    for (const Case &c : cases) {
        const std::string what = std::string(c.control) + (c.dark ? " dark" : " light");
        SCOPED_TRACE(what);
        m_container->notifier(pr::patchClashConfigProvider)->update([&](models::PatchClashConfig p) {
            p.mode = c.mode;
            return p;
        });
        ASSERT_TRUE(load(Look{1280, 900, c.dark, 1.0}, QStringLiteral("dashboard-focus-%1").arg(QLatin1String(c.control))));
        QTest::qWait(250); // the selected segment's colour settles
        QQuickItem *segment = m_scene->find(c.control);
        ASSERT_NE(segment, nullptr);
        quorvel::testing::expectVisibleFocus(m_scene->window(), segment, {segment->width() / 2, 3}, 0.10, what);
    }
}

// The status cards of the default choice plus the mode bar, the memory card and the VPN
// card, laid out as on the page, at both widths, light and dark, text scale 0.8 and 1.4:
// as many columns as the width holds at the least card width (three or four at 1280),
// cards as many rows high as they state, each in its surface, every text whole inside its
// card (the speed beside the header's title or on its own line below it), the switch that
// is on in the primary colour, the mode bar's strip in the mode's colour at half opacity
// and the selected "global" label readable on its thumb.
TEST_F(DashboardPixels, CardsAtBothWidthsLightAndDark)
{
    using W = models::DashboardWidget;
    m_container->notifier(pr::appSettingProvider)->update([](models::AppSettingProps p) {
        // The mode bar and the memory card first: in one column at 400 px the last cards
        // lie below the window.
        p.dashboardWidgets = {W::outboundModeV2, W::networkSpeed, W::memoryInfo,     W::systemProxyButton,
                              W::tunButton,      W::outboundMode, W::networkDetection, W::trafficUsage,
                              W::intranetIp,     W::vpnButton};
        return p;
    });
    // The widest speed text a sample can give.
    m_container->notifier(pr::trafficsProvider)
        ->add(models::Traffic{models::Number(qint64(1023) << 20), models::Number(qint64(1023) << 20)});
    m_container->notifier(pr::localIpProvider)->setState(std::optional<QString>(QStringLiteral("192.168.100.200")));
    m_container->notifier(pr::totalTrafficProvider)->setState(models::Traffic{qint64(3) << 30, qint64(5) << 30});
    m_container->notifier(pr::patchClashConfigProvider)->update([](models::PatchClashConfig p) {
        p.tun.enable = true;
        p.mode = models::Mode::global;
        return p;
    });
    m_container->notifier(pr::networkSettingProvider)->update([](models::NetworkProps p) {
        p.systemProxy = false;
        return p;
    });
    struct Card { const char *name; int rows; };
    const Card cards[] = {
        {"card_outboundModeV2", 1}, {"card_networkSpeed", 2},     {"card_memoryInfo", 1},   {"card_systemProxyButton", 1},
        {"card_tunButton", 1},      {"card_outboundMode", 2},     {"card_networkDetection", 1}, {"card_trafficUsage", 2},
        {"card_intranetIp", 1},     {"card_vpnButton", 1},
    };
    db::MemoryReading::shared().readOnce(); // the fixed figure, read at once
    for (Look look : everyLook()) {
        look.height = 1200;
        const QString name = lookName("cards", look);
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(show(sceneQml(kCardsScene, true), look, name, 700)); // the donut and the thumb settle
        PixelScene &s = *m_scene;
        auto *theme = s.theme();
        QObject *scheme = theme->scheme();
        const QColor cardSurface = scheme->property("surfaceContainerLow").value<QColor>();
        auto *grid = s.find("dashboardCards");
        ASSERT_NE(grid, nullptr);
        const double spacing = grid->property("crossAxisSpacing").toDouble();
        const double gridWidth = std::min(look.width - 32, 1100);
        const int columns = db::cardColumns(gridWidth, look.textScale, spacing);
        EXPECT_EQ(grid->property("crossAxisCount").toInt(), columns);
        if (look.width == 1280) {
            EXPECT_GE(columns, 3) << "a wide window is not two narrow columns";
        }
        const double column = (gridWidth - (columns - 1) * spacing) / columns;
        EXPECT_GE(column, 220 * std::max(1.0, look.textScale) - 0.5);
        const double oneRow = s.find("card_tunButton")->height();
        for (const Card &c : cards) {
            auto *card = s.find(c.name);
            ASSERT_NE(card, nullptr) << c.name;
            // Two rows are two one-row heights and the grid's spacing between them.
            EXPECT_NEAR(card->height(), c.rows * (oneRow + spacing) - spacing, 0.5) << c.name;
            EXPECT_NEAR(card->width(), column, 1) << c.name;
            const double x = card->mapToScene(QPointF(0, 0)).x() - 16;
            const double slot = std::round(x / (column + spacing));
            EXPECT_NEAR(x, slot * (column + spacing), 1) << c.name << " at x " << x;
            if (card->mapToScene(QPointF(0, 3)).y() < look.height) {
                expectNear(s.at(card, {card->width() / 2, 3}), cardSurface, std::string(c.name) + " surface");
            }
            expectTextsWhole(card, c.name);
        }
        auto *speed = s.find("speedText");
        auto *speedBelow = s.find("speedTextBelow");
        ASSERT_NE(speed, nullptr);
        ASSERT_NE(speedBelow, nullptr);
        EXPECT_NE(speed->isVisible(), speedBelow->isVisible()) << "the speed shows once";
        EXPECT_EQ(s.find("memoryValue")->property("text").toString() + s.find("memoryUnit")->property("text").toString(),
                  QStringLiteral("96MB"));
        // The TUN switch is on: its track in the primary colour.
        auto *tunSwitch = findItem(s.find("card_tunButton"), QStringLiteral("cardSwitch"));
        ASSERT_NE(tunSwitch, nullptr);
        ASSERT_LT(tunSwitch->mapToScene(QPointF(0, tunSwitch->height())).y(), look.height);
        expectNear(s.at(tunSwitch, {6, tunSwitch->height() / 2}), scheme->property("primary").value<QColor>(),
                   "TUN switch on");
        // Global: the strip takes the darkened primary container at half opacity, and the
        // selected label reads at 4.5:1 on the thumb, drawn in its middle segment.
        const QColor thumb = theme->property("darken3PrimaryContainer").value<QColor>();
        auto *strip = s.find("modeStrip");
        ASSERT_NE(strip, nullptr);
        expectNear(s.at(strip, {strip->width() / 2, strip->height() / 2}), over(thumb, 0.5, cardSurface), "mode strip");
        auto *bar = s.find("modeBar");
        ASSERT_NE(bar, nullptr);
        const QColor label = bar->property("selectedTextColor").value<QColor>();
        EXPECT_EQ(bar->property("thumbColor").value<QColor>(), thumb);
        EXPECT_GE(contrastRatio(label, thumb), 4.5) << label.name().toStdString() << " on " << thumb.name().toStdString();
        // Small text is drawn antialiased: its strongest pixel lies nearer the label's
        // colour than the thumb's.
        bool thumbDrawn = false;
        QColor strongest = thumb;
        for (double x = bar->width() / 3 + 2; x < bar->width() * 2 / 3 - 2; x += 1) {
            for (double y = 2; y < bar->height() - 2; y += 1) {
                const QColor c = s.at(bar, {x, y});
                thumbDrawn = thumbDrawn || near(c, thumb, 3);
                if (contrastRatio(c, thumb) > contrastRatio(strongest, thumb)) {
                    strongest = c;
                }
            }
        }
        EXPECT_TRUE(thumbDrawn) << "the thumb under global";
        EXPECT_LT(distance(strongest, label), distance(strongest, thumb))
            << "global's label in " << label.name().toStdString() << ", drawn " << strongest.name().toStdString();
    }
}

// The cards' controls show keyboard focus.
TEST_F(DashboardPixels, CardControlsShowKeyboardFocus)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        ASSERT_TRUE(show(sceneQml("    DashboardCards { x: 16; y: 16; width: 430 }", true), Look{1000, 900, dark, 1.0}));
        QTest::qWait(100);
        // The rows show no hover or highlight tint: the ring alone tells the focus, 3:1
        // against the card under it.
        auto *row = m_scene->find("modeRow_global");
        ASSERT_NE(row, nullptr);
        QQuickItem *ring = quorvel::testing::findFocusRing(row);
        ASSERT_NE(ring, nullptr);
        const QPointF ringPoint = ring->mapToScene(QPointF(1.5, ring->height() / 2));
        const QImage before = m_scene->window()->grabWindow().convertToFormat(QImage::Format_RGB32);
        EXPECT_FALSE(ring->isVisible());
        row->forceActiveFocus(Qt::TabFocusReason);
        QTest::qWait(100);
        EXPECT_TRUE(ring->isVisible());
        const QImage after = m_scene->window()->grabWindow().convertToFormat(QImage::Format_RGB32);
        const QColor under(before.pixel(ringPoint.toPoint()));
        const QColor drawn(after.pixel(ringPoint.toPoint()));
        expectNear(drawn, ring->property("borderColor").value<QColor>(), "ring colour");
        EXPECT_GE(quorvel::testing::contrastRatio(drawn, under), 3.0)
            << drawn.name().toStdString() << " over " << under.name().toStdString();
    }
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
    for (const Look &look : everyLook()) {
        const QString name = lookName("traffic", look);
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(show(sceneQml("    TrafficDetailsPage { anchors.fill: parent }"), look));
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
    db::TrafficDetailsState::setSources({});
}

// Opened from another page by its address: the bar leads back at its start, and the
// bar's buttons show keyboard focus in both themes.
TEST_F(DashboardPixels, TrafficDetailsPushedLeadsBack)
{
    const qint64 nowMs = QDateTime(QDate(2026, 4, 10), QTime(12, 0), QTimeZone::utc()).toMSecsSinceEpoch();
    db::TrafficDetailsState::setSources({nullptr, [nowMs] { return nowMs; }, QTimeZone::utc(),
                                         []() -> QCoro::Task<QList<quorvel::panel::QuorvelTrafficLog>> { co_return {}; }});
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const Look look{400, 700, dark, 1.4};
        ASSERT_TRUE(show(sceneQml(R"(    CommonNavigator {
        id: nav
        objectName: "navigator"
        anchors.fill: parent
        initialItem: Rectangle { color: Theme.pageBackground }
        Component.onCompleted: BaseNavigator.push(nav.currentItem, "qrc:/Quorvel/Views/Dashboard/TrafficDetailsPage.qml")
    })"),
                         look));
        QCursor::setPos(m_scene->window()->mapToGlobal(QPoint(200, look.height - 2)));
        auto *nav = m_scene->find("navigator");
        ASSERT_NE(nav, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return nav->property("depth").toInt() == 2 && !nav->property("busy").toBool(); }, 3000));
        // The scaffold keeps its own bar, hidden, beside the page's: the shown button counts.
        auto shownButton = [&](const char *name) -> QQuickItem * {
            QList<QQuickItem *> pending{m_scene->window()->contentItem()};
            while (!pending.isEmpty()) {
                QQuickItem *it = pending.takeFirst();
                if (!it->isVisible())
                    continue;
                if (it->objectName() == QLatin1String(name))
                    return it;
                pending += it->childItems();
            }
            return nullptr;
        };
        QQuickItem *back = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { back = shownButton("appBarBack"); return back != nullptr; }, 3000));
        m_scene->grab(QStringLiteral("traffic-pushed-%1").arg(look.scheme()), 400);
        const QPointF backAt = back->mapToScene(QPointF(0, 0));
        EXPECT_LE(backAt.x(), 8) << "the back button starts the bar";
        ASSERT_NE(m_scene->find("trafficDetailsPage"), nullptr);
        for (const char *control : {"appBarBack", "refreshButton"}) {
            quorvel::testing::expectVisibleFocus(m_scene->window(), shownButton(control), {6, 20}, 0.10, control);
        }
    }
    db::TrafficDetailsState::setSources({});
}

} // namespace
