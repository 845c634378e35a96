// The purchase road against the fake panel run as a real process, with its live
// order book: the shop's load, the plan choice and its question, the coupon, the
// order, the payment page opened, the order polled until it is paid, the new
// subscription handed to the profile refresh; and the road's faults (a reply that
// says it failed, a slow reply, no payment address, an address that must not be
// opened, a browser that cannot open). Every wait and poll runs on the fake timer
// source, so nothing sleeps: the clock moves only when a test moves it.
#include "panel_service_fixture.h"

#include "fake_timer_source.h"
#include "views/shop/order_flow.h"
#include "views/shop/orders_state.h"
#include "views/shop/shop_rules.h"
#include "views/shop/shop_state.h"

#include <QSignalSpy>
#include <QTest>

using namespace quorvel::shop;
using quorvel::common::MemoryCredentialStore;
using quorvel::testing::FakeTimerSource;
using namespace std::chrono_literals;
namespace shopTexts = quorvel::shop::texts;

namespace {

struct RecordingShopEffects final : ShopEffects
{
    QStringList toasts;
    QList<QUrl> opened;
    bool browserWorks = true;
    /// Each refresh: the subscription's plan id and whether the proxies page opens.
    QList<QPair<qint64, bool>> refreshes;
    void showToast(const QString &text) override { toasts << text; }
    bool openUrl(const QUrl &url) override
    {
        opened << url;
        return browserWorks;
    }
    QCoro::Task<> updateSubscriptionProfile(QuorvelSubscription subscription, bool openProxies) override
    {
        refreshes.append({subscription.planId.value_or(0), openProxies});
        co_return;
    }
};

bool waitUntil(const std::function<bool()> &done, int ms = 8000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QTest::qWait(5);
    return done();
}

} // namespace

class ShopFlowTest : public QuorvelServiceTest
{
protected:
    void SetUp() override
    {
        QuorvelServiceTest::SetUp();
        panel->setMirror(1, panel->node("a").toUtf8());
        panel->setOrders("live");
        auto c = config();
        c.credentials = &secrets;
        service = std::make_unique<QuorvelAuthService>(c);
        effects = std::make_shared<RecordingShopEffects>();
    }
    void TearDown() override
    {
        EXPECT_TRUE(waitUntil([&] { return service->backgroundRefreshes() == 0; }));
    }
    void signIn() { (void)waitForTask(service->login("demo@example.com", "demo-password")); }
    ShopDeps deps() { return ShopDeps{service.get(), effects, &timers, {}, [] { return QDateTime::currentDateTime(); }}; }
    ShopData loaded()
    {
        signIn();
        return waitForTask(loadShopData(*service));
    }
    /// A flow for plan `planId` of a fresh load, paying with `methods` when given.
    std::unique_ptr<OrderFlow> flowFor(qint64 planId, QList<QuorvelPaymentMethod> methods = {})
    {
        ShopData data = loaded();
        if (!methods.isEmpty())
            data.paymentMethods = methods;
        for (const auto &plan : data.plans)
            if (plan.id == planId)
                return std::make_unique<OrderFlow>(deps(), data, plan);
        ADD_FAILURE() << "no plan " << planId;
        return nullptr;
    }
    size_t calls(const char *path) { return panel->requests(std::string("/api/v1/user/") + path).size(); }
    /// One poll tick: the clock moves 3 s and the check it started ends.
    void tick(OrderFlow &flow)
    {
        timers.advance(3000ms);
        ASSERT_TRUE(waitUntil([&] { return !flow.quietCheckRunning(); }));
    }
    /// Moves the clock and lets the calls the timers started finish.
    void advance(std::chrono::milliseconds by, const char *pathToSettle = nullptr, size_t settledCount = 0)
    {
        timers.advance(by);
        if (pathToSettle) {
            ASSERT_TRUE(waitUntil([&] { return calls(pathToSettle) >= settledCount; }));
        }
        QTest::qWait(20);
    }

    MemoryCredentialStore secrets;
    std::unique_ptr<QuorvelAuthService> service;
    std::shared_ptr<RecordingShopEffects> effects;
    FakeTimerSource timers;
};

TEST_F(ShopFlowTest, LoadNeedsASessionAndBothLists)
{
    struct Case { const char *what; bool signedIn; QString faults; QString error; int plans; };
    const Case cases[] = {
        {"no session", false, {}, shopTexts::noSession, 0},
        {"plans fail", true, "/api/v1/user/plan/fetch=fail", "余额不足", 0},
        {"methods fail", true, "/api/v1/user/order/getPaymentMethod=500", "<any>", 0},
        {"subscription fails, ignored", true, "/api/v1/user/getSubscribe=500", {}, 3},
        {"all there", true, {}, {}, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto c2 = config();
        c2.credentials = &secrets;
        service = std::make_unique<QuorvelAuthService>(c2);
        if (c.signedIn)
            signIn();
        panel->setFaults(c.faults);
        ShopViewState shop(deps());
        shop.start();
        ASSERT_TRUE(waitUntil([&] { return shop.status() != "loading"; }));
        if (c.error.isEmpty()) {
            EXPECT_EQ(shop.status(), "ready");
            EXPECT_EQ(shop.plans()->rowCount(), c.plans);
        } else {
            EXPECT_EQ(shop.status(), "error");
            if (c.error != "<any>") {
                EXPECT_EQ(shop.errorText(), c.error);
            }
            EXPECT_FALSE(shop.errorText().isEmpty());
        }
        panel->setFaults({});
        // "重试" loads again and, with the fault gone, succeeds when signed in.
        shop.refresh();
        ASSERT_TRUE(waitUntil([&] { return shop.status() != "loading"; }));
        EXPECT_EQ(shop.status(), c.signedIn ? "ready" : "error");
        EXPECT_TRUE(waitUntil([&] { return service->backgroundRefreshes() == 0; }));
    }
}

TEST_F(ShopFlowTest, ThePurchaseRoadEndsWithThePlanActiveAndTheProfileRefreshed)
{
    signIn();
    ShopViewState shop(deps());
    QSignalSpy asked(&shop, &ShopViewState::confirmRequested);
    QSignalSpy ordered(&shop, &ShopViewState::orderRequested);
    shop.start();
    ASSERT_TRUE(waitUntil([&] { return shop.status() == "ready"; }));

    // The account holds plan 1 with traffic and time left: plan 1 opens at once, plan 4
    // asks first, and cancelling the question opens nothing.
    shop.choose("1");
    ASSERT_EQ(ordered.size(), 1);
    EXPECT_EQ(asked.size(), 0);
    shop.choose("4");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0][1].toString().startsWith(QStringLiteral("你当前正在使用 Standard。")));
    shop.confirmChange("4", false);
    EXPECT_EQ(ordered.size(), 1);
    shop.confirmChange("4", true);
    ASSERT_EQ(ordered.size(), 2);
    EXPECT_EQ(ordered[1][0].toString(), "4");

    std::unique_ptr<OrderFlow> flow(shop.makeOrderFlow("4", nullptr));
    ASSERT_TRUE(flow);
    EXPECT_EQ(flow->selectedPeriod(), "onetime_price");
    EXPECT_EQ(flow->originalPriceText(), "¥ 99.00");

    // The coupon: applied, then kept when the period is chosen again.
    flow->setCouponText(" SAVE3 ");
    EXPECT_TRUE(flow->canApplyCoupon());
    flow->checkCoupon();
    ASSERT_TRUE(waitUntil([&] { return !flow->checkingCoupon(); }));
    ASSERT_TRUE(flow->couponApplied());
    EXPECT_EQ(flow->discountText(), "- ¥ 3.00");
    flow->selectPeriod("onetime_price");
    EXPECT_TRUE(flow->couponApplied());

    QSignalSpy dialogs(flow.get(), &OrderFlow::orderDialogRequested);
    flow->pay("1");
    EXPECT_EQ(flow->payingMethodId(), 1);
    flow->pay("1"); // a second press while paying does nothing
    ASSERT_TRUE(waitUntil([&] { return dialogs.size() == 1; })) << effects->toasts.join(u'|').toStdString();
    EXPECT_EQ(calls("order/save"), 1u);
    const QVariantMap dialog = dialogs[0][0].toMap();
    EXPECT_EQ(dialog.value("dueText").toString(), "¥ 96.00");
    EXPECT_FALSE(dialog.value("notice").toBool());
    EXPECT_TRUE(effects->opened.isEmpty()); // the browser waits 180 ms for the dialog
    advance(179ms);
    EXPECT_TRUE(effects->opened.isEmpty());
    advance(1ms);
    ASSERT_EQ(effects->opened.size(), 1);
    const QString tradeNo = effects->opened[0].path().section('/', -1);
    EXPECT_EQ(effects->opened[0].toString(), panel->url("/pay/" + tradeNo));
    ASSERT_TRUE(waitUntil([&] { return !flow->payingMethodId(); }));
    EXPECT_EQ(flow->polledTradeNo(), tradeNo);

    // Two checks find the order unpaid; the payment page is then opened; the next check
    // finds it paid, refreshes the profile without opening the proxies page, and stops.
    const size_t before = calls("order/fetch");
    tick(*flow);
    tick(*flow);
    EXPECT_EQ(calls("order/fetch"), before + 2);
    EXPECT_TRUE(effects->refreshes.isEmpty());
    QNetworkAccessManager browser;
    browser.setProxy(QNetworkProxy::NoProxy);
    QNetworkReply *page = browser.get(QNetworkRequest(effects->opened[0]));
    ASSERT_TRUE(waitUntil([&] { return page->isFinished(); }));
    page->deleteLater();
    tick(*flow);
    EXPECT_EQ(calls("order/fetch"), before + 3);
    ASSERT_TRUE(waitUntil([&] { return !effects->refreshes.isEmpty(); }));
    EXPECT_EQ(effects->refreshes, (QList<QPair<qint64, bool>>{{4, false}}));
    EXPECT_EQ(effects->toasts, QStringList{shopTexts::synced});
    EXPECT_FALSE(flow->polling());
    EXPECT_EQ(service->subscriptionNotifier.value()->planId, 4);

    // The order now reads as completed, and no further checks are made.
    const auto order = waitForTask(service->fetchOrder(demoSession(), tradeNo));
    ASSERT_TRUE(order);
    EXPECT_EQ(orderStatusLabel(order->status), "已完成");
    EXPECT_EQ(order->totalAmountCents, 9600);
    const size_t after = calls("order/fetch");
    advance(9000ms);
    EXPECT_EQ(calls("order/fetch"), after);
}

TEST_F(ShopFlowTest, FaultsOnTheWayToPaying)
{
    struct Case
    {
        const char *what;
        QString faults;
        qint64 method;
        bool browserWorks;
        QStringList toasts;         // after the road has settled
        int checkouts;              // checkout calls made
        bool opened;                // a browser was asked to open an address
        bool polling;               // the order is being watched
        bool ordersPage;            // the order history replaces the page
    };
    const Case cases[] = {
        {"a reply that says it failed", "/api/v1/user/order/save=fail", 1, true, {"余额不足"}, 0, false, false, false},
        {"no address after five calls", {}, 3, true, {shopTexts::noUrlYet}, 5, false, false, true},
        {"an address that is a QR payload", {}, 5, true, {shopTexts::refusedUrl}, 1, false, true, false},
        {"a script address in the first field", {}, 4, true, {shopTexts::refusedUrl}, 1, false, true, false},
        {"a browser that cannot open", {}, 1, false, {shopTexts::noBrowser}, 1, true, true, false},
        {"a slow checkout", "/api/v1/user/order/checkout=slow:400", 1, true, {}, 1, true, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        panel->setOrders("live");
        panel->clearLog();
        effects->toasts.clear();
        effects->opened.clear();
        effects->browserWorks = c.browserWorks;
        auto flow = flowFor(1, {{1, "支付宝"}, {3, "支付宝 App"}, {4, "网关"}, {5, "微信"}});
        ASSERT_TRUE(flow);
        panel->setFaults(c.faults);
        QSignalSpy dialogs(flow.get(), &OrderFlow::orderDialogRequested);
        QSignalSpy history(flow.get(), &OrderFlow::openOrdersRequested);
        flow->pay(QString::number(c.method));
        // Walk the clock through the retries and the browser's delay: while paying, a
        // pending timer is one of those waits.
        for (int step = 0; step < 800 && flow->payingMethodId(); ++step) {
            QTest::qWait(10);
            if (timers.pending() > 0)
                timers.advance(650ms);
        }
        ASSERT_TRUE(waitUntil([&] { return !flow->payingMethodId(); }));
        EXPECT_EQ(effects->toasts, c.toasts);
        EXPECT_EQ(int(calls("order/checkout")), c.checkouts);
        EXPECT_EQ(!effects->opened.isEmpty(), c.opened);
        EXPECT_EQ(flow->polling(), c.polling);
        EXPECT_EQ(history.size(), c.ordersPage ? 1 : 0);
        EXPECT_EQ(dialogs.size(), c.polling ? 1 : 0);
        panel->setFaults({});
    }
}

TEST_F(ShopFlowTest, AnOrderTheBalancePaysAtOnceOpensTheProxiesPage)
{
    auto flow = flowFor(1);
    ASSERT_TRUE(flow);
    flow->setCouponText("FREE");
    waitForTask(flow->checkCouponTask());
    ASSERT_TRUE(flow->couponApplied());
    EXPECT_EQ(flow->discountText(), "- ¥ 15.00");
    QSignalSpy dialogs(flow.get(), &OrderFlow::orderDialogRequested);
    flow->pay("1");
    ASSERT_TRUE(waitUntil([&] { return !flow->payingMethodId(); }));
    EXPECT_EQ(calls("order/checkout"), 0u);
    EXPECT_TRUE(effects->opened.isEmpty());
    EXPECT_EQ(dialogs.size(), 0);
    EXPECT_FALSE(flow->polling());
    EXPECT_EQ(effects->refreshes, (QList<QPair<qint64, bool>>{{1, true}}));
    EXPECT_EQ(effects->toasts, QStringList{shopTexts::synced});
}

TEST_F(ShopFlowTest, AnUnpaidOrderInTheWayOpensThePendingDialog)
{
    auto flow = flowFor(1);
    ASSERT_TRUE(flow);
    // An order left unpaid from before.
    QuorvelPlan standard;
    standard.id = 1;
    standard.name = "Standard";
    (void)waitForTask(service->createOrder(demoSession(), std::nullopt, standard, {"month_price", "月付", 1500}));
    QSignalSpy pending(flow.get(), &OrderFlow::pendingOrderDialogRequested);
    QSignalSpy history(flow.get(), &OrderFlow::openOrdersRequested);
    const size_t saves = calls("order/save");
    struct Case { const char *what; bool viewOrders; int histories; };
    const Case cases[] = {{"稍后处理", false, 0}, {"查看订单", true, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        pending.clear();
        history.clear();
        flow->pay("1");
        ASSERT_TRUE(waitUntil([&] { return pending.size() == 1; }));
        // The payment stays started while the question is open.
        QTest::qWait(20);
        EXPECT_EQ(flow->payingMethodId(), 1);
        EXPECT_TRUE(flow->pendingDialogOpen());
        flow->answerPendingDialog(c.viewOrders);
        ASSERT_TRUE(waitUntil([&] { return !flow->payingMethodId(); }));
        EXPECT_EQ(history.size(), c.histories);
        EXPECT_EQ(calls("order/save"), saves); // nothing created
        EXPECT_TRUE(effects->toasts.isEmpty());
    }
    // The order list shows nothing unpaid, but the server refuses the new order naming
    // an unpaid one: the same question instead of a toast.
    panel->setFaults("/api/v1/user/order/fetch=bare");
    pending.clear();
    flow->pay("1");
    ASSERT_TRUE(waitUntil([&] { return pending.size() == 1 || !flow->payingMethodId(); }));
    panel->setFaults({});
    EXPECT_EQ(pending.size(), 1);
    EXPECT_EQ(calls("order/save"), saves + 1);
    flow->answerPendingDialog(false);
    ASSERT_TRUE(waitUntil([&] { return !flow->payingMethodId(); }));
    EXPECT_TRUE(effects->toasts.isEmpty());
}

TEST_F(ShopFlowTest, PollingChecksOneAtATimeAndStopsAfterTwenty)
{
    auto flow = flowFor(1);
    ASSERT_TRUE(flow);
    QSignalSpy dialogs(flow.get(), &OrderFlow::orderDialogRequested);
    flow->pay("1");
    ASSERT_TRUE(waitUntil([&] { return dialogs.size() == 1; }));
    advance(180ms);
    ASSERT_TRUE(waitUntil([&] { return !flow->payingMethodId(); }));
    ASSERT_TRUE(flow->polling());

    // A slow check: the tick that comes while it runs is skipped.
    panel->setFaults("/api/v1/user/order/fetch=slow:600");
    const size_t start = calls("order/fetch");
    timers.advance(3000ms);
    EXPECT_TRUE(flow->quietCheckRunning());
    timers.advance(3000ms);
    ASSERT_TRUE(waitUntil([&] { return !flow->quietCheckRunning(); })); // the slow reply arrives
    panel->setFaults({});
    EXPECT_EQ(calls("order/fetch"), start + 1);
    EXPECT_EQ(flow->pollTicks(), 2);

    // Ticks 3 to 20 check; the 21st only ends the polling.
    for (int n = 3; n <= 20; ++n)
        tick(*flow);
    EXPECT_TRUE(flow->polling());
    EXPECT_EQ(calls("order/fetch"), start + 19);
    tick(*flow);
    EXPECT_FALSE(flow->polling());
    EXPECT_EQ(calls("order/fetch"), start + 19);
    EXPECT_TRUE(effects->refreshes.isEmpty());
}

TEST_F(ShopFlowTest, TheOrderDialogsAnswers)
{
    struct Case { const char *what; QString action; bool payFirst; QStringList toasts; QList<QPair<qint64, bool>> refreshes; };
    const Case cases[] = {
        {"paid, but not yet", "paid", false, {shopTexts::notPaidYet}, {}},
        {"paid, and it is", "paid", true, {shopTexts::synced}, {{1, true}}},
        {"cancel", "cancelPay", false, {shopTexts::cancelled}, {}},
        {"no answer", "", false, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        panel->setOrders("live");
        effects->toasts.clear();
        effects->refreshes.clear();
        auto flow = flowFor(1);
        ASSERT_TRUE(flow);
        QSignalSpy dialogs(flow.get(), &OrderFlow::orderDialogRequested);
        flow->pay("1");
        ASSERT_TRUE(waitUntil([&] { return dialogs.size() == 1; }));
        advance(180ms);
        ASSERT_TRUE(waitUntil([&] { return !flow->payingMethodId(); }));
        if (c.payFirst)
            panel->payOrder(*flow->polledTradeNo());
        const QString tradeNo = *flow->polledTradeNo();
        auto answer = flow->answerOrderDialogTask(dialogs[0][0].toMap().value("token").toInt(), c.action);
        waitForTask(std::move(answer));
        EXPECT_EQ(effects->toasts, c.toasts);
        EXPECT_EQ(effects->refreshes, c.refreshes);
        const auto order = waitForTask(service->fetchOrder(demoSession(), tradeNo));
        ASSERT_TRUE(order);
        EXPECT_EQ(order->status, c.action == "cancelPay" ? 2 : c.payFirst ? 3 : 0);
    }
}

TEST_F(ShopFlowTest, LeavingThePageStopsThePolling)
{
    auto flow = flowFor(1);
    ASSERT_TRUE(flow);
    QSignalSpy dialogs(flow.get(), &OrderFlow::orderDialogRequested);
    flow->pay("1");
    ASSERT_TRUE(waitUntil([&] { return dialogs.size() == 1; }));
    advance(180ms);
    ASSERT_TRUE(waitUntil([&] { return !flow->payingMethodId(); }));
    ASSERT_TRUE(flow->polling());
    flow.reset();
    EXPECT_EQ(timers.pending(), 0u);
    const size_t fetches = calls("order/fetch");
    advance(6000ms);
    EXPECT_EQ(calls("order/fetch"), fetches);
}

TEST_F(ShopFlowTest, RenewalRequestsOpenTheOrderPageOnce)
{
    signIn();
    struct Case { const char *what; QuorvelShopTargetPlan request; QString opened; QString toast; };
    QuorvelPlan carried;
    carried.id = 9;
    carried.name = "Gone";
    carried.renew = false;
    carried.prices = {{"month_price", "月付", 100}};
    const Case cases[] = {
        {"by id, fetched from the server", {1, "Standard", std::nullopt}, "1", {}},
        {"by name, not renewable", {std::nullopt, " Standard ", std::nullopt}, {}, shopTexts::renewNotAllowed},
        {"by name, nothing to renew", {std::nullopt, "Nothing", std::nullopt}, {}, shopTexts::renewUnavailable},
        {"carried plan not renewable", {std::nullopt, std::nullopt, carried}, {}, shopTexts::renewNotAllowed},
        {"by id without prices", {3, std::nullopt, std::nullopt}, {}, "当前套餐暂不可在 App 内续费"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        effects->toasts.clear();
        quorvelShopTargetPlanNotifier().setValue(c.request);
        ShopViewState shop(deps());
        QSignalSpy ordered(&shop, &ShopViewState::orderRequested);
        QSignalSpy asked(&shop, &ShopViewState::confirmRequested);
        shop.start();
        ASSERT_TRUE(waitUntil([&] { return shop.status() == "ready" && !shop.opening(); }));
        QTest::qWait(20);
        EXPECT_FALSE(quorvelShopTargetPlanNotifier().value().has_value());
        EXPECT_EQ(ordered.size(), c.opened.isEmpty() ? 0 : 1);
        if (!c.opened.isEmpty()) {
            EXPECT_EQ(ordered[0][0].toString(), c.opened);
        }
        EXPECT_EQ(asked.size(), 0); // a renewal never asks
        EXPECT_EQ(effects->toasts, c.toast.isEmpty() ? QStringList() : QStringList{c.toast});
    }
}

// ---- the order history

TEST_F(ShopFlowTest, HistoryRetryLoadsTheShopAgain)
{
    signIn();
    struct Case { const char *what; bool handed; int failingLoads; int shopLoads; QStringList statuses; };
    const Case cases[] = {
        {"a handed load is reused", true, 0, 0, {"ready", "ready"}},
        {"a failed shop load is run again on retry", false, 1, 2, {"error", "ready"}},
        {"no handed load: the history loads the shop", false, 0, 1, {"ready", "ready"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        int loads = 0;
        int failing = c.failingLoads;
        ShopDeps d = deps();
        d.load = [&]() -> QCoro::Task<ShopData> {
            ++loads;
            if (failing-- > 0)
                throw QuorvelServiceError(QStringLiteral("请先登录"));
            co_return co_await loadShopData(*service);
        };
        std::optional<ShopData> handed;
        if (c.handed)
            handed = waitForTask(loadShopData(*service));
        OrdersViewState history(d, handed);
        QStringList statuses;
        history.start();
        ASSERT_TRUE(waitUntil([&] { return history.status() != "loading"; }));
        statuses << history.status();
        if (history.status() == "error") {
            EXPECT_EQ(history.errorText(), shopTexts::noSession);
        }
        history.refresh();
        ASSERT_TRUE(waitUntil([&] { return history.status() != "loading"; }));
        statuses << history.status();
        EXPECT_EQ(statuses, c.statuses);
        EXPECT_EQ(loads, c.shopLoads);
        EXPECT_TRUE(waitUntil([&] { return !history.syncing(); }));
    }
}

TEST_F(ShopFlowTest, HistorySyncsCompletedOrdersOneLoadAtATime)
{
    signIn();
    QuorvelPlan standard;
    standard.id = 1;
    standard.name = "Standard";
    QStringList paid;
    for (int i = 0; i < 3; ++i) {
        const QuorvelOrder order =
            waitForTask(service->createOrder(demoSession(), std::nullopt, standard, {"month_price", "月付", 1500}));
        panel->payOrder(order.tradeNo);
        paid.prepend(order.tradeNo);
    }
    OrdersViewState history(deps(), waitForTask(loadShopData(*service)));
    history.start();
    for (int load = 0; load < 4; ++load) {
        SCOPED_TRACE(load);
        if (load > 0)
            history.refresh();
        ASSERT_TRUE(waitUntil([&] { return history.status() == "ready"; }));
        ASSERT_TRUE(waitUntil([&] { return !history.syncing() && int(effects->refreshes.size()) >= std::min(load + 1, 3); }));
        QTest::qWait(20);
        EXPECT_EQ(history.syncedTradeNos().size(), std::min(load + 1, 3));
        if (load < 3) {
            EXPECT_TRUE(history.syncedTradeNos().contains(paid[load])); // newest first
        }
    }
    // Quietly: no toast, and the proxies page is not opened.
    EXPECT_EQ(effects->refreshes.size(), 3);
    for (const auto &refresh : effects->refreshes)
        EXPECT_FALSE(refresh.second);
    EXPECT_TRUE(effects->toasts.isEmpty());

    const OrdersModel &model = *history.orders();
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(0), OrdersModel::StatusLabelRole).toString(), "已完成");
    EXPECT_EQ(model.data(model.index(0), OrdersModel::AmountLabelRole).toString(), "实付金额");
    EXPECT_EQ(model.data(model.index(0), OrdersModel::AmountTextRole).toString(), "¥ 15.00");
    EXPECT_EQ(model.data(model.index(0), OrdersModel::PeriodRole).toString(), "月付");
}

TEST_F(ShopFlowTest, HistoryContinuesAndCancelsUnpaidOrders)
{
    signIn();
    QuorvelPlan standard;
    standard.id = 1;
    standard.name = "Standard";
    const QuorvelOrder order =
        waitForTask(service->createOrder(demoSession(), std::nullopt, standard, {"month_price", "月付", 1500}));
    ShopData data = waitForTask(loadShopData(*service));

    // Without payment methods: a toast, no sheet.
    {
        ShopData none = data;
        none.paymentMethods.clear();
        OrdersViewState history(deps(), none);
        QSignalSpy sheets(&history, &OrdersViewState::methodSheetRequested);
        history.start();
        ASSERT_TRUE(waitUntil([&] { return history.status() == "ready"; }));
        history.continuePay(order.tradeNo);
        EXPECT_EQ(sheets.size(), 0);
        EXPECT_EQ(effects->toasts, QStringList{shopTexts::noMethods});
    }
    effects->toasts.clear();

    OrdersViewState history(deps(), data);
    QSignalSpy sheets(&history, &OrdersViewState::methodSheetRequested);
    QSignalSpy dialogs(&history, &OrdersViewState::orderDialogRequested);
    history.start();
    ASSERT_TRUE(waitUntil([&] { return history.status() == "ready"; }));
    const OrdersModel &model = *history.orders();
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_TRUE(model.data(model.index(0), OrdersModel::UnpaidRole).toBool());
    EXPECT_EQ(model.data(model.index(0), OrdersModel::AmountLabelRole).toString(), "待支付金额");

    history.continuePay(order.tradeNo);
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets[0][0].toMap().value("dueText").toString(), "¥ 15.00");
    history.payWith(order.tradeNo, {}); // the sheet closed without a choice
    EXPECT_FALSE(history.payingTradeNo());
    history.payWith(order.tradeNo, "1");
    EXPECT_EQ(history.payingTradeNo(), order.tradeNo);
    EXPECT_TRUE(model.data(model.index(0), OrdersModel::PayingRole).toBool());
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_FALSE(dialogs[0][0].toMap().value("notice").toBool());
    timers.advance(219ms);
    EXPECT_TRUE(effects->opened.isEmpty());
    timers.advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return !history.payingTradeNo(); }));
    ASSERT_EQ(effects->opened.size(), 1);
    EXPECT_EQ(effects->opened[0].toString(), panel->url("/pay/" + order.tradeNo));
    EXPECT_FALSE(model.data(model.index(0), OrdersModel::PayingRole).toBool());

    // "取消订单": at once, then the list reloads.
    waitForTask(history.cancelTask(order.tradeNo));
    EXPECT_EQ(effects->toasts, QStringList{shopTexts::cancelled});
    ASSERT_TRUE(waitUntil([&] { return history.status() == "ready"; }));
    ASSERT_TRUE(waitUntil([&] { return model.data(model.index(0), OrdersModel::StatusLabelRole).toString() == "已取消"; }));
    EXPECT_FALSE(model.data(model.index(0), OrdersModel::UnpaidRole).toBool());
}

TEST_F(ShopFlowTest, ARenewalRequestWaitsForASuccessfulLoad)
{
    signIn();
    int failing = 1;
    ShopDeps d = deps();
    d.load = [&]() -> QCoro::Task<ShopData> {
        if (failing-- > 0)
            throw QuorvelServiceError(QStringLiteral("请求失败"));
        co_return co_await loadShopData(*service);
    };
    ShopViewState shop(d);
    QSignalSpy ordered(&shop, &ShopViewState::orderRequested);
    shop.start();
    ASSERT_TRUE(waitUntil([&] { return shop.status() == "error"; }));
    // Set while the shop shows its error: it waits in the notifier.
    quorvelShopTargetPlanNotifier().setValue(QuorvelShopTargetPlan{1, "Standard", std::nullopt});
    QTest::qWait(50);
    EXPECT_EQ(ordered.size(), 0);
    EXPECT_TRUE(quorvelShopTargetPlanNotifier().value().has_value());
    // "重试": the load succeeds and the request becomes an order page, once.
    shop.refresh();
    ASSERT_TRUE(waitUntil([&] { return ordered.size() == 1 && !shop.opening(); }));
    EXPECT_EQ(ordered[0][0].toString(), "1");
    EXPECT_FALSE(quorvelShopTargetPlanNotifier().value().has_value());
    shop.refresh();
    ASSERT_TRUE(waitUntil([&] { return shop.status() == "ready"; }));
    QTest::qWait(50);
    EXPECT_EQ(ordered.size(), 1);
}

TEST_F(ShopFlowTest, HistoryOpenedWhileTheShopLoadsWaitsForIt)
{
    signIn();
    int loads = 0;
    ShopDeps d = deps();
    d.load = [&]() -> QCoro::Task<ShopData> {
        ++loads;
        co_return co_await loadShopData(*service);
    };
    ShopViewState shop(d);
    shop.start();
    ASSERT_EQ(shop.status(), "loading");
    OrdersViewState history(d, std::nullopt);
    history.setShop(&shop);
    history.start();
    ASSERT_TRUE(waitUntil([&] { return history.status() != "loading"; }));
    EXPECT_EQ(history.status(), "ready");
    EXPECT_EQ(shop.status(), "ready");
    EXPECT_EQ(loads, 1); // the shop's own load, awaited, not a second one
    EXPECT_EQ(history.paymentMethods().size(), shop.data()->paymentMethods.size());
}
