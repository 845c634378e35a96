// The shop's rules as tables: money, periods, status labels, the plan grid and the
// period tiles, the plan-change question, renewal requests, the checkout retry and
// polling schedule, which payment addresses may be opened, amounts due, the order
// dialog's notice and the history window.
#include "views/shop/shop_rules.h"

#include <gtest/gtest.h>

using namespace quorvel::shop;
using quorvel::panel::QuorvelPlanPrice;

namespace {

QuorvelPlan planOf(qint64 id, const QString &name, bool renew = true, bool withPrice = true)
{
    QuorvelPlan plan;
    plan.id = id;
    plan.name = name;
    plan.renew = renew;
    if (withPrice)
        plan.prices = {QuorvelPlanPrice{"month_price", "月付", 1500}};
    return plan;
}

const QDateTime kNow = QDateTime::fromSecsSinceEpoch(1800000000);

} // namespace

TEST(ShopRules, Prices)
{
    struct Case { qint64 cents; const char *text; };
    const Case cases[] = {
        {1990, "¥ 19.90"}, {0, "¥ 0.00"}, {5, "¥ 0.05"}, {100, "¥ 1.00"}, {29900, "¥ 299.00"},
        {123456789, "¥ 1234567.89"}, {-150, "¥ -1.50"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatPrice(c.cents), QString::fromUtf8(c.text)) << c.cents;
}

TEST(ShopRules, Periods)
{
    struct Case { std::optional<QString> key; std::optional<QString> text; };
    const Case cases[] = {
        {"month_price", "月付"}, {"quarter_price", "季付"}, {"half_year_price", "半年付"},
        {"year_price", "年付"}, {"two_year_price", "两年付"}, {"three_year_price", "三年付"},
        {"onetime_price", "一次性"}, {"reset_price", "流量重置包"},
        {"weekly_price", "weekly_price"}, {"", ""}, {std::nullopt, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(periodText(c.key), c.text) << c.key.value_or("<none>").toStdString();
}

TEST(ShopRules, StatusLabelsAndKinds)
{
    struct Case { std::optional<qint64> status; const char *label; bool unpaid; bool paid; };
    const Case cases[] = {
        {0, "待支付", true, false}, {1, "开通中", true, false}, {2, "已取消", false, false},
        {3, "已完成", false, true}, {4, "已折抵", false, true}, {7, "已关闭", false, false},
        {-1, "已关闭", false, false}, {std::nullopt, "已关闭", false, false},
    };
    for (const Case &c : cases) {
        const std::string what = c.status ? std::to_string(*c.status) : "none";
        EXPECT_EQ(orderStatusLabel(c.status), QString::fromUtf8(c.label)) << what;
        EXPECT_EQ(isUnpaidStatus(c.status), c.unpaid) << what;
        EXPECT_EQ(isPaidStatus(c.status), c.paid) << what;
    }
}

TEST(ShopRules, PlanGridAndPeriodTiles)
{
    struct Grid { double width; PlanGrid grid; };
    const Grid grids[] = {
        {639, {1, 599}}, {640, {2, 292}}, {1280, {2, 612}}, {400, {1, 360}}, {30, {1, 0}},
    };
    for (const Grid &c : grids)
        EXPECT_EQ(planGrid(c.width), c.grid) << c.width;

    struct Tile { double width; double tile; };
    const Tile tiles[] = {{100, 92}, {304, 92}, {334, 102}, {412, 128}, {1000, 128}};
    for (const Tile &c : tiles)
        EXPECT_DOUBLE_EQ(periodTileWidth(c.width), c.tile) << c.width;
}

TEST(ShopRules, PlanChangeQuestion)
{
    QuorvelSubscription byId;
    byId.planId = 5;
    byId.totalBytes = 10LL << 30;
    QuorvelSubscription byName;
    byName.planName = " Pro ";
    byName.totalBytes = 1;
    QuorvelSubscription used = byId;
    used.totalBytes = 0;
    QuorvelSubscription expired = byId;
    expired.expiresAt = kNow.addSecs(-1);
    QuorvelSubscription later = byId;
    later.expiresAt = kNow.addSecs(60);
    QuorvelSubscription zeroId = byName;
    zeroId.planId = 0;
    QuorvelSubscription nameless;
    nameless.totalBytes = 5;
    nameless.planName = "  ";

    struct Case { const char *what; std::optional<QuorvelSubscription> subscription; QuorvelPlan plan; bool warn; };
    const Case cases[] = {
        {"same id", byId, planOf(5, "X"), false},
        {"other id", byId, planOf(6, "X"), true},
        {"no subscription", std::nullopt, planOf(6, "X"), false},
        {"no traffic left", used, planOf(6, "X"), false},
        {"expired", expired, planOf(6, "X"), false},
        {"expires later", later, planOf(6, "X"), true},
        {"same trimmed name", byName, planOf(9, "Pro"), false},
        {"other name", byName, planOf(9, "Max"), true},
        {"id 0 falls back to the name", zeroId, planOf(9, " Pro"), false},
        {"no id nor name", nameless, planOf(9, "Max"), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(shouldWarnPlanChange(c.subscription, c.plan, kNow), c.warn) << c.what;

    EXPECT_EQ(planChangeMessage(byName, planOf(9, "Max")),
              QStringLiteral("你当前正在使用 Pro。\n\n切换为 Max 后，将按新套餐开通。\n\n原套餐剩余流量和时长不会叠加！！！"));
    EXPECT_TRUE(planChangeMessage(byId, planOf(9, "Max")).startsWith(QStringLiteral("你当前正在使用 当前套餐。")));
}

TEST(ShopRules, RenewalRequests)
{
    const QList<QuorvelPlan> loaded = {planOf(1, " Standard "), planOf(2, "Closed", false), planOf(3, "Empty", true, false)};
    struct Case { const char *what; std::optional<QString> name; std::optional<QuorvelPlan> carried; qint64 planId; QString toast; };
    const Case cases[] = {
        {"name matches trimmed", " Standard", std::nullopt, 1, {}},
        {"loaded plan wins over the carried one", "Standard", planOf(8, "Standard"), 1, {}},
        {"no match, carried plan", "Other", planOf(8, "Other"), 8, {}},
        {"no name, carried plan", std::nullopt, planOf(8, "Other"), 8, {}},
        {"nothing found", "Other", std::nullopt, 0, texts::renewUnavailable},
        {"blank name, nothing carried", "  ", std::nullopt, 0, texts::renewUnavailable},
        {"not renewable", "Closed", std::nullopt, 0, texts::renewNotAllowed},
        {"no prices", "Empty", std::nullopt, 0, texts::renewNoPrice},
    };
    for (const Case &c : cases) {
        const RenewalOutcome outcome = resolveRenewal(c.name, c.carried, loaded);
        EXPECT_EQ(outcome.plan ? outcome.plan->id : 0, c.planId) << c.what;
        EXPECT_EQ(outcome.toast, c.toast) << c.what;
    }
}

TEST(ShopRules, CheckoutRetriesAndPolling)
{
    // Five calls at most; all missing means 450 + 4 × 650 = 3050 ms of waiting.
    struct Delay { int calls; int ms; };
    const Delay delays[] = {{1, 450}, {2, 650}, {3, 650}, {4, 650}, {5, 650}};
    long long total = 0;
    for (const Delay &c : delays) {
        EXPECT_EQ(checkoutRetryDelay(c.calls).count(), c.ms) << c.calls;
        total += checkoutRetryDelay(c.calls).count();
    }
    EXPECT_EQ(total, 3050);
    EXPECT_EQ(kMaxCheckoutCalls, 5);

    struct Tick { int tick; bool checks; };
    const Tick ticks[] = {{0, false}, {1, true}, {7, true}, {20, true}, {21, false}, {40, false}};
    for (const Tick &c : ticks)
        EXPECT_EQ(pollTickChecks(c.tick), c.checks) << c.tick;
    EXPECT_EQ(kPollInterval.count(), 3000);
}

TEST(ShopRules, PaymentAddressesThatMayBeOpened)
{
    struct Case { const char *text; const char *opened; };
    const Case cases[] = {
        {"https://pay.example.com/t/1", "https://pay.example.com/t/1"},
        {" http://pay.example.com/p ", "http://pay.example.com/p"},
        {"HTTPS://PAY.example.com/x", "https://pay.example.com/x"},
        {"javascript:alert(1)", nullptr},
        {"weixin://pay", nullptr},
        {"alipays://platformapi/startapp?x=1", nullptr},
        {"file:///etc/passwd", nullptr},
        {"ftp://pay.example.com/x", nullptr},
        {"http:///no-host", nullptr},
        {"https://", nullptr},
        {"pay.example.com/x", nullptr},
        {"", nullptr},
        {"https://exa mple.com", nullptr},
    };
    for (const Case &c : cases) {
        const auto url = openablePaymentUrl(QString::fromUtf8(c.text));
        if (c.opened) {
            ASSERT_TRUE(url.has_value()) << c.text;
            EXPECT_EQ(url->toString(), QString::fromUtf8(c.opened)) << c.text;
        } else {
            EXPECT_FALSE(url.has_value()) << c.text;
        }
    }
}

TEST(ShopRules, PendingOrderErrors)
{
    struct Case { const char *text; bool pending; };
    const Case cases[] = {
        {"您有未付款的订单", true}, {"存在未支付订单，请先处理", true}, {"请求失败", false}, {"", false}, {"未付", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isPendingOrderError(QString::fromUtf8(c.text)), c.pending) << c.text;
}

TEST(ShopRules, AmountsAndTheOtherOrderNotice)
{
    struct Due { std::optional<qint64> paid; std::optional<qint64> total; qint64 fallback; qint64 due; };
    const Due dues[] = {
        {1200, 1500, 9, 1200}, {std::nullopt, 1500, 9, 1500}, {std::nullopt, std::nullopt, 9, 9},
        {-5, 1500, 9, 0}, {0, 1500, 9, 0},
    };
    for (const Due &c : dues) {
        QuorvelOrder order;
        order.paidAmountCents = c.paid;
        order.totalAmountCents = c.total;
        EXPECT_EQ(amountDue(order, c.fallback), c.due);
    }

    struct Notice { std::optional<QString> plan; std::optional<QString> period; bool shown; };
    const Notice notices[] = {
        {"Pro", "month_price", false}, {"Max", "month_price", true}, {"Pro", "year_price", true},
        {std::nullopt, "year_price", true}, {std::nullopt, std::nullopt, false}, {"Pro", std::nullopt, false},
    };
    for (const Notice &c : notices) {
        QuorvelOrder order;
        order.planName = c.plan;
        order.period = c.period;
        EXPECT_EQ(showsOtherOrderNotice(order, "Pro", "月付"), c.shown)
            << c.plan.value_or("-").toStdString() << " " << c.period.value_or("-").toStdString();
    }
}

TEST(ShopRules, HistoryWindowAndSync)
{
    auto order = [](const char *no, std::optional<qint64> ageSeconds, qint64 status) {
        QuorvelOrder o;
        o.tradeNo = QString::fromUtf8(no);
        o.status = status;
        if (ageSeconds)
            o.createdAt = kNow.addSecs(-*ageSeconds);
        return o;
    };
    const QList<QuorvelOrder> orders = {
        order("old", kHistoryWindowSeconds + 1, 3), order("edge", kHistoryWindowSeconds, 3),
        order("d182", 182LL * 86400, 3), order("none", std::nullopt, 3), order("new", 10, 0), order("mid", 5000, 4),
    };
    QStringList kept;
    for (const auto &o : ordersInWindow(orders, kNow))
        kept << o.tradeNo;
    EXPECT_EQ(kept, QStringList({"new", "mid", "d182"}));

    const QList<QuorvelOrder> listed = ordersInWindow(orders, kNow);
    struct Sync { QSet<QString> synced; const char *next; };
    const Sync syncs[] = {{{}, "mid"}, {{"mid"}, "d182"}, {{"mid", "d182"}, nullptr}};
    for (const Sync &c : syncs) {
        const auto next = latestUnsyncedCompleted(listed, c.synced);
        EXPECT_EQ(next ? next->tradeNo : QString(), QString::fromUtf8(c.next ? c.next : ""));
    }
}
