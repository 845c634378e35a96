// The dashboard's rules as tables: connection and plan status, the summaries'
// texts, delays, the location line, the traffic log's formats, the chart's bound
// and its 30 calendar days, also across a daylight-saving change.
#include "views/dashboard/dashboard_rules.h"

#include <gtest/gtest.h>

#include <optional>

using namespace quorvel::dashboard;
using quorvel::panel::QuorvelSubscription;
using quorvel::panel::QuorvelTrafficLog;

namespace {

const QDateTime kNow = QDateTime(QDate(2026, 6, 15), QTime(12, 0), QTimeZone::utc());

QuorvelSubscription plan(std::optional<qint64> total, std::optional<QDateTime> expires,
                         std::optional<qint64> up = std::nullopt, std::optional<qint64> down = std::nullopt,
                         std::optional<QString> name = std::nullopt)
{
    QuorvelSubscription s;
    s.totalBytes = total;
    s.expiresAt = std::move(expires);
    s.uploadBytes = up;
    s.downloadBytes = down;
    s.planName = std::move(name);
    return s;
}

QuorvelTrafficLog row(const QDateTime &at, qint64 up, qint64 down, double rate = 1.0)
{
    return QuorvelTrafficLog{at, up, down, rate};
}

std::string s(const QString &text)
{
    return text.toStdString();
}

} // namespace

TEST(DashboardRules, ConnectionStatusFirstMatchWins)
{
    struct Case { bool started, busy, loading, hasIp; ConnectionStatus want; const char *text; };
    const Case cases[] = {
        {false, true, true, true, ConnectionStatus::disconnected, "未连接"},
        {true, true, false, true, ConnectionStatus::connecting, "连接中"},
        {true, false, true, false, ConnectionStatus::connecting, "连接中"},
        {true, false, false, false, ConnectionStatus::failed, "连接异常"},
        {true, false, false, true, ConnectionStatus::connected, "已连接"},
    };
    for (const Case &c : cases) {
        const ConnectionStatus got = connectionStatus(c.started, c.busy, c.loading, c.hasIp);
        EXPECT_EQ(got, c.want) << c.started << c.busy << c.loading << c.hasIp;
        EXPECT_EQ(s(connectionStatusText(got)), c.text);
    }
}

TEST(DashboardRules, PlanStatusAndTexts)
{
    const qint64 gb = 1024LL * 1024 * 1024;
    struct Case
    {
        const char *what;
        std::optional<QuorvelSubscription> sub;
        PlanStatus status;
        const char *name, *action, *node, *usage, *valid;
    };
    const Case cases[] = {
        {"no subscription", std::nullopt, PlanStatus::none, "你还未购买流量包", "去购买", "请先购买套餐",
         "0.00 GB / 0.00 GB", "0天"},
        {"no total", plan(std::nullopt, kNow.addDays(3)), PlanStatus::none, "你还未购买流量包", "去购买",
         "请先购买套餐", "0.00 GB / 0.00 GB", "3天"},
        {"total 0", plan(0, kNow.addDays(3), 5, 5), PlanStatus::none, "你还未购买流量包", "去购买", "请先购买套餐",
         "0.00 GB / 0.00 GB", "3天"},
        {"expired an hour ago", plan(10 * gb, kNow.addSecs(-3600)), PlanStatus::expired, "套餐已过期", "去续费",
         "套餐已过期", "0.00 GB / 10.00 GB", "0天"},
        {"expires now", plan(10 * gb, kNow), PlanStatus::expired, "套餐已过期", "去续费", "套餐已过期",
         "0.00 GB / 10.00 GB", "0天"},
        {"36 hours ahead", plan(10 * gb, kNow.addSecs(36 * 3600), gb, gb / 2, QStringLiteral("Pro")),
         PlanStatus::active, "Pro", "续费套餐", "HK 01", "1.50 GB / 10.00 GB", "1天"},
        {"exactly 1 GB used, no name", plan(10 * gb, kNow.addDays(30), gb / 2, gb / 2, QString()),
         PlanStatus::active, "Quorvel套餐", "续费套餐", "HK 01", "1.00 GB / 10.00 GB", "30天"},
        // A plan that never ends reads as such, not as ending today.
        {"no expiry", plan(10 * gb, std::nullopt), PlanStatus::active, "Quorvel套餐", "续费套餐", "HK 01",
         "0.00 GB / 10.00 GB", "长期有效"},
        {"invalid expiry", plan(10 * gb, QDateTime()), PlanStatus::active, "Quorvel套餐", "续费套餐", "HK 01",
         "0.00 GB / 10.00 GB", "长期有效"},
    };
    for (const Case &c : cases) {
        const PlanStatus status = planStatus(c.sub, kNow);
        EXPECT_EQ(status, c.status) << c.what;
        EXPECT_EQ(s(planName(c.sub, status)), c.name) << c.what;
        EXPECT_EQ(s(planActionText(status)), c.action) << c.what;
        EXPECT_EQ(s(nodeText(status, QStringLiteral("HK 01"))), c.node) << c.what;
        EXPECT_EQ(s(usageText(c.sub)), c.usage) << c.what;
        EXPECT_EQ(s(validDaysText(c.sub, kNow)), c.valid) << c.what;
    }
}

TEST(DashboardRules, NodeTextAndGroup)
{
    EXPECT_EQ(s(nodeText(PlanStatus::active, std::nullopt)), "选择节点");
    EXPECT_EQ(s(nodeText(PlanStatus::active, QString())), "");
    struct Case { bool global; std::optional<QString> current, first; const char *want; };
    const Case cases[] = {
        {true, QStringLiteral("Proxy"), QStringLiteral("Auto"), "GLOBAL"},
        {false, QStringLiteral("Proxy"), QStringLiteral("Auto"), "Proxy"},
        {false, QStringLiteral("  "), QStringLiteral(" Auto "), "Auto"},
        {false, std::nullopt, QStringLiteral("Auto"), "Auto"},
        {false, std::nullopt, QStringLiteral(" "), "GLOBAL"},
        {false, std::nullopt, std::nullopt, "GLOBAL"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(s(nodeGroupName(c.global, c.current, c.first)), c.want);
}

TEST(DashboardRules, DelayTextAndColour)
{
    struct Case { std::optional<qint64> delay; ConnectionStatus status; const char *text; DelayTone tone; };
    const Case cases[] = {
        {599, ConnectionStatus::connected, "599ms", DelayTone::good},
        {600, ConnectionStatus::connected, "600ms", DelayTone::slow},
        {1, ConnectionStatus::connected, "1ms", DelayTone::good},
        {120, ConnectionStatus::disconnected, "120ms", DelayTone::muted},
        {120, ConnectionStatus::failed, "120ms", DelayTone::muted},
        {0, ConnectionStatus::connected, "-ms", DelayTone::muted},
        {-1, ConnectionStatus::connected, "-ms", DelayTone::muted},
        {std::nullopt, ConnectionStatus::connected, "-ms", DelayTone::muted},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(s(delayText(c.delay)), c.text);
        EXPECT_EQ(delayTone(c.delay, delayColourFlag(c.status, c.delay)), c.tone) << c.text;
    }
}

TEST(DashboardRules, TimerKey)
{
    EXPECT_EQ(s(timerKey(false, QStringLiteral("  HK 01 "))), "rule|HK 01");
    EXPECT_EQ(s(timerKey(true, QStringLiteral("JP"))), "global|JP");
}

TEST(DashboardRules, CountryFlagsAndNames)
{
    struct Case { const char *code, *emoji, *name; };
    const Case cases[] = {
        {"CD", "\U0001F1E8\U0001F1E9", "Congo"},
        {"cg", "\U0001F1E8\U0001F1EC", "Congo"},
        {"ci", "\U0001F1E8\U0001F1EE", "Cote d Ivoire"},
        {"AX", "\U0001F1E6\U0001F1FD", "Aland Islands"},
        {"VI", "\U0001F1FB\U0001F1EE", "U.S. Virgin Islands"},
        {"gb", "\U0001F1EC\U0001F1E7", "United Kingdom"},
        {"TW", "\U0001F1F9\U0001F1FC", "Taiwan"},
        {"ZZ", "\U0001F1FF\U0001F1FF", "ZZ"},
        {"usa", "usa", "USA"},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(s(countryCodeToEmoji(QString::fromUtf8(c.code))), c.emoji) << c.code;
        EXPECT_EQ(s(countryName(QString::fromUtf8(c.code))), c.name) << c.code;
    }
    EXPECT_EQ(s(locationText(QString())), " ");
    EXPECT_EQ(s(locationText(QStringLiteral("zz"))), "\U0001F1FF\U0001F1FF ZZ");
}

TEST(DashboardRules, SpeedPill)
{
    EXPECT_EQ(s(speedPillText(0)), "0B/s");
    EXPECT_EQ(s(speedPillText(1536)), "1.5KB/s");
}

TEST(TrafficRules, Formats)
{
    struct Case { qint64 bytes; const char *text; };
    const Case cases[] = {
        {0, "0 B"},
        {512, "512 B"},
        {1023, "1023 B"},
        {1024, "1.0 KB"},
        {1536, "1.5 KB"},
        {2LL * 1024 * 1024 * 1024, "2.0 GB"},
        {1024LL * 1024 * 1024 * 1024 * 1024, "1024.0 TB"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(s(formatBytesValue(c.bytes)), c.text);
    EXPECT_EQ(s(formatRate(1)), "1.00x");
    EXPECT_EQ(s(formatRate(0.5)), "0.50x");
    EXPECT_EQ(s(formatDate(QDateTime(QDate(2026, 3, 7), QTime(23, 30), QTimeZone::utc()), QTimeZone::utc())), "03-07");
    EXPECT_EQ(s(formatBytesValue(billedTotal(row(kNow, 1000, 0, 2)))), "2.0 KB");
    EXPECT_EQ(billedTotal(row(kNow, 1, 0, 2.5)), 3); // halves away from zero
    EXPECT_EQ(billedTotal(row(kNow, 100, 100, 0)), 0);
}

TEST(TrafficRules, ChartBoundAndStep)
{
    const double gb = 1024.0 * 1024 * 1024;
    EXPECT_DOUBLE_EQ(chartStep(0), 1);
    EXPECT_DOUBLE_EQ(chartStep(-2), 1);
    EXPECT_NEAR(chartStep(0.74), 0.8, 1e-12);
    EXPECT_DOUBLE_EQ(chartStep(200), 200);
    EXPECT_DOUBLE_EQ(chartStep(201), 250);
    struct Case { qint64 largest; double bound; std::vector<const char *> labels; };
    const Case cases[] = {
        {qint64(3.7 * gb), 4 * gb, {"0 B", "819.2 MB", "1.6 GB", "2.4 GB", "3.2 GB", "4.0 GB"}},
        {5000, 5120, {"0 B", "1.0 KB", "2.0 KB", "3.0 KB", "4.0 KB", "5.0 KB"}},
        {1000, 1000, {"0 B", "200 B", "400 B", "600 B", "800 B", "1000 B"}},
        {0, 1, {"0 B", "0 B", "0 B", "1 B", "1 B", "1 B"}},
    };
    for (const Case &c : cases) {
        const double bound = chartUpperBound(c.largest);
        EXPECT_NEAR(bound, c.bound, c.bound * 1e-12) << c.largest;
        for (int i = 0; i <= 5; ++i)
            EXPECT_EQ(s(formatBytesValue(std::llround(i * bound / 5))), c.labels[std::size_t(i)]) << c.largest << " " << i;
    }
}

TEST(TrafficRules, TrendAddsRowsOfOneCalendarDay)
{
    const QTimeZone utc = QTimeZone::utc();
    const QList<QuorvelTrafficLog> rows{
        row(kNow.addSecs(-3600), 100, 50, 2),
        row(kNow.addSecs(-7200), 10, 0, 1),
        row(kNow.addDays(-29), 7, 0, 1),
        row(kNow.addDays(-30), 9, 0, 1), // before the first chart day
    };
    const TrafficChartData data = buildTrendData(rows, kNow, utc);
    ASSERT_EQ(data.days.size(), 30);
    EXPECT_EQ(data.days.first().day, QDate(2026, 5, 17));
    EXPECT_EQ(data.days.last(), (TrafficTrendDay{QDate(2026, 6, 15), 110, 50, 310}));
    EXPECT_EQ(data.days.first().upload, 7);
    EXPECT_TRUE(data.hasTraffic());
    EXPECT_DOUBLE_EQ(data.upperBound, chartUpperBound(310));

    const TrafficChartData zeroRate = buildTrendData({row(kNow, 100, 100, 0)}, kNow, utc);
    EXPECT_FALSE(zeroRate.hasTraffic());
    EXPECT_DOUBLE_EQ(buildTrendData({}, kNow, utc).upperBound, 1);
}

// A day of 23 hours (spring forward) or 25 hours (fall back) inside the 30 days:
// every day keeps its own rows, and the oldest days are not blank.
TEST(TrafficRules, TrendDaysAreCalendarDaysAcrossDaylightSaving)
{
    const QTimeZone berlin("Europe/Berlin");
    ASSERT_TRUE(berlin.isValid());
    struct Case { const char *what; QDateTime now; };
    const Case cases[] = {
        {"after spring forward", QDateTime(QDate(2026, 4, 10), QTime(0, 30), berlin)},
        {"after fall back", QDateTime(QDate(2026, 11, 10), QTime(23, 30), berlin)},
        {"on the short day", QDateTime(QDate(2026, 3, 29), QTime(3, 30), berlin)},
    };
    for (const Case &c : cases) {
        QList<QuorvelTrafficLog> rows;
        for (int n = 0; n < 30; ++n)
            rows.append(row(QDateTime(c.now.date().addDays(-n), QTime(0, 10), berlin), n + 1, 0));
        const TrafficChartData data = buildTrendData(rows, c.now, berlin);
        ASSERT_EQ(data.days.size(), 30) << c.what;
        for (int i = 0; i < 30; ++i) {
            EXPECT_EQ(data.days[i].day, c.now.date().addDays(i - 29)) << c.what << " day " << i;
            EXPECT_EQ(data.days[i].upload, 30 - i) << c.what << " day " << i;
        }
    }
}

TEST(TrafficRules, RecentRowsAndPaging)
{
    const QList<QuorvelTrafficLog> rows{
        row(kNow.addSecs(-2'592'000), 1, 0),
        row(kNow.addSecs(-2'592'001), 2, 0),
        row(kNow.addSecs(-10), 3, 0),
    };
    const auto kept = recentRows(rows, kNow);
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].uploadBytes, 3);
    EXPECT_EQ(kept[1].uploadBytes, 1);

    struct Case { int rows, page, pages; const char *range; };
    const Case cases[] = {
        {0, 0, 1, "0 条"}, {1, 0, 1, "1-1 / 1 条"}, {10, 0, 1, "1-10 / 10 条"},
        {11, 1, 2, "11-11 / 11 条"}, {21, 0, 3, "1-10 / 21 条"}, {21, 2, 3, "21-21 / 21 条"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(pageCount(c.rows), c.pages) << c.rows;
        EXPECT_EQ(s(rangeText(c.page, c.rows)), c.range) << c.rows;
    }
}

TEST(DashboardRules, ContrastRatio)
{
    struct Case { QRgb a, b; double want; };
    const Case cases[] = {
        {0xFF000000, 0xFFFFFFFF, 21.0},
        {0xFFFFFFFF, 0xFFFFFFFF, 1.0},
        {0xFF2F8AF7, 0xFFFFFFFF, 3.44},
        {0xFF565E71, 0xFF2F8AF7, 1.89},
    };
    for (const Case &c : cases) {
        EXPECT_NEAR(contrastRatio(QColor(c.a), QColor(c.b)), c.want, 0.01) << QColor(c.a).name().toStdString();
        EXPECT_NEAR(contrastRatio(QColor(c.b), QColor(c.a)), c.want, 0.01) << "either order";
    }
}

// The mode switch's ring over the accent of the selected neighbour, the track, its
// border and the page: the kit's secondary colour falls short of 3:1 on the accent in
// both themes, so light takes the text colour and dark the white on the accent.
TEST(DashboardRules, FocusRingStandsOutFromEveryBackdrop)
{
    const QColor accent(kAccent);
    const QColor white(0xFFFFFFFF);
    struct Case { const char *what; QList<QColor> candidates, backdrops; QRgb want; };
    const Case cases[] = {
        {"light", {QColor(0xFF565E71), QColor(0xFF1A1C1E), white},
         {QColor(0xFFF9F9FF), QColor(0xFFC4C6D0), accent, QColor(0xFFF6FAFF)}, 0xFF1A1C1E},
        {"dark", {QColor(0xFFBEC6DC), QColor(0xFFE2E2E6), white},
         {QColor(0xFF111318), QColor(0xFF44474F), accent, QColor(0xFF111318)}, 0xFFFFFFFF},
        {"first that passes wins", {QColor(0xFF000000), white}, {QColor(0xFFF9F9FF)}, 0xFF000000},
        {"none passes: the strongest weakest", {QColor(0xFF777777), QColor(0xFF2F8AF7)},
         {QColor(0xFF000000), white}, 0xFF777777},
    };
    for (const Case &c : cases) {
        const QColor got = focusRingColour(c.candidates, c.backdrops);
        EXPECT_EQ(got, QColor(c.want)) << c.what << ": " << got.name().toStdString();
        if (QColor(c.want) != QColor(0xFF777777)) {
            for (const QColor &b : c.backdrops) {
                EXPECT_GE(contrastRatio(got, b), 3.0) << c.what << " over " << b.name().toStdString();
            }
        }
    }
}

// A label on a selected segment: the first candidate with 4.5:1 wins, else the most
// readable; a dark on-container colour on a mid blue gives way to white.
TEST(DashboardRules, TextColourReadsOnItsBackdrop)
{
    const QColor navy(0xFF001B3E);
    const QColor white(0xFFFFFFFF);
    const QColor black(0xFF000000);
    struct Case { const char *what; QList<QColor> candidates; QColor backdrop; QColor want; };
    const Case cases[] = {
        {"the on-container colour reads", {navy, white}, QColor(0xFFD6E3FF), navy},
        {"mid blue: white", {navy, white, black}, QColor(0xFF3D6FC4), white},
        {"none reads: the strongest", {navy, white}, QColor(0xFF5B7FC0), navy},
        {"the scrim's black as the last resort", {navy, white, black}, QColor(0xFF5B7FC0), black},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(textColourOn(c.candidates, c.backdrop), c.want) << c.what;
    }
}

// Cards are at least 220 px wide at text scale 1 or less and as much wider as the text
// is larger (spacing between them), one to four columns.
TEST(DashboardCardRules, ColumnsForTheWidth)
{
    struct Case { double width, scale, spacing; int want; };
    const Case cases[] = {
        {368, 1, 14, 1},    {453, 1, 14, 1},    {454, 1, 14, 2}, {1100, 1, 14, 4}, {1100, 1.4, 14, 3},
        {368, 0.8, 11.2, 1}, {1100, 0.8, 11.2, 4}, {5000, 1, 14, 4}, {0, 1, 14, 1},  {440, 1, 0, 2},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(cardColumns(c.width, c.scale, c.spacing), c.want) << c.width << " at " << c.scale;
    }
}

TEST(DashboardCardRules, RowsAndHeaders)
{
    using W = quorvel::models::DashboardWidget;
    struct Case { W widget; int rows; const char *key; bool fixed; };
    const Case cases[] = {
        {W::networkSpeed, 2, "networkSpeed", false},     {W::trafficUsage, 2, "trafficUsage", false},
        {W::outboundMode, 2, "outboundMode", false},     {W::outboundModeV2, 1, "", false},
        {W::networkDetection, 1, "networkDetection", false}, {W::intranetIp, 1, "intranetIP", false},
        {W::memoryInfo, 1, "memoryInfo", false},         {W::tunButton, 1, "tun", false},
        {W::systemProxyButton, 1, "systemProxy", false}, {W::vpnButton, 1, "VPN", true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(cardRows(c.widget), c.rows) << int(c.widget);
        EXPECT_EQ(cardHeader(c.widget), (CardHeader{QString::fromLatin1(c.key), c.fixed})) << int(c.widget);
    }
    // The chosen order stays; repeats are left out.
    EXPECT_EQ(shownCards({W::tunButton, W::memoryInfo, W::networkSpeed, W::tunButton}),
              (QList<W>{W::tunButton, W::memoryInfo, W::networkSpeed}));
    EXPECT_TRUE(shownCards({}).isEmpty());
}

TEST(DashboardCardRules, SpeedChartAndUsage)
{
    using quorvel::models::Traffic;
    const Traffic a{qint64(100), qint64(50)};
    const Traffic b{qint64(0), qint64(2048)};
    struct Case { const char *what; QList<Traffic> samples; QList<QPointF> points; Traffic last; };
    const Case cases[] = {
        {"no samples: a flat start", {}, {{0, 0}, {1, 0}}, Traffic{qint64(0), qint64(0)}},
        {"two samples", {a, b}, {{0, 0}, {1, 0}, {2, 150}, {3, 2048}}, b},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(speedChartPoints(c.samples), c.points) << c.what;
        EXPECT_TRUE(lastSample(c.samples) == c.last) << c.what;
    }
    struct Arcs { Traffic total; double up, down; };
    for (const Arcs &c : {Arcs{Traffic{qint64(0), qint64(0)}, 1, 1}, Arcs{Traffic{qint64(10), qint64(4095)}, 11, 4096}}) {
        EXPECT_EQ(usageArcs(c.total), std::make_pair(c.up, c.down));
    }
    struct Legend { double beside, up, down; bool shown; };
    const Legend legends[] = {
        {60, 36, 30, true}, {59.9, 36, 30, false}, {60, 30, 36, true}, {0, 0, 0, false}, {24, 0, 0, true},
    };
    for (const Legend &c : legends) {
        EXPECT_EQ(usageLegendShown(c.beside, c.up, c.down), c.shown) << c.beside << " " << c.up << " " << c.down;
    }
    struct Row { double available, line, want; };
    for (const Row &c : {Row{120, 20, 36}, Row{90, 20, 30}, Row{0, 20, 0}}) {
        EXPECT_DOUBLE_EQ(outboundRowHeight(c.available, c.line), c.want) << c.available;
    }
}

TEST(DashboardCardRules, DetectionAndIntranetLines)
{
    using quorvel::models::IpInfo;
    using quorvel::models::NetworkDetectionState;
    struct Detection { const char *what; NetworkDetectionState state; DetectionLine want; };
    const Detection detections[] = {
        {"loading", {true, std::nullopt}, DetectionLine::loading},
        {"ended without an answer", {false, std::nullopt}, DetectionLine::timeout},
        {"answered", {false, IpInfo{QStringLiteral("203.0.113.7"), QStringLiteral("JP")}}, DetectionLine::address},
        {"a known address while checking again", {true, IpInfo{QStringLiteral("203.0.113.7"), QStringLiteral("JP")}},
         DetectionLine::address},
    };
    for (const Detection &c : detections) {
        EXPECT_EQ(detectionLine(c.state), c.want) << c.what;
    }
    struct Intranet { std::optional<QString> ip; IntranetLine want; };
    const Intranet intranets[] = {
        {std::nullopt, IntranetLine::loading},
        {QString(), IntranetLine::noNetwork},
        {QStringLiteral("192.168.1.20"), IntranetLine::address},
    };
    for (const Intranet &c : intranets) {
        EXPECT_EQ(intranetLine(c.ip), c.want) << c.ip.value_or(QStringLiteral("none")).toStdString();
    }
}

TEST(DashboardCardRules, TunSwitchChangesOnlyEnable)
{
    quorvel::models::PatchClashConfig config;
    config.tun.device = QStringLiteral("utun9");
    config.tun.autoRoute = true;
    config.tun.stack = quorvel::models::TunStack::gvisor;
    config.tun.dnsHijack = {QStringLiteral("1.1.1.1:53")};
    config.tun.routeAddress = {QStringLiteral("10.0.0.0/8")};
    config.mixedPort = 7777;
    for (const bool on : {true, false}) {
        const auto got = withTunEnabled(config, on);
        EXPECT_EQ(got.tun.enable, on);
        auto expected = config;
        expected.tun.enable = on;
        EXPECT_TRUE(got == expected) << "only tun.enable differs";
    }
}
