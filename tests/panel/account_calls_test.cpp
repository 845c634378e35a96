// The account, commerce, support and update calls against the fake panel: what each
// sends, how its reply is read, and the failures it reports.
#include "panel_service_fixture.h"

#include "common/common_print.h"
#include "common/credential_store.h"
#include "panel/update_check.h"

#include <functional>

namespace {

class QuorvelAccountCallsTest : public QuorvelServiceTest
{
protected:
    void SetUp() override
    {
        QuorvelServiceTest::SetUp();
        panel->setMirror(1, QStringLiteral("%1 | %2").arg(panel->node("a"), panel->node("b")).toUtf8());
    }
    QuorvelServiceConfig accountConfig()
    {
        QuorvelServiceConfig c = config();
        c.imageHostBaseUrl = panel->node("img");
        c.imageHostKey = "test-image-key";
        c.giftCardCode = " GIFT-OK ";
        return c;
    }
    /// The one logged request to `path`.
    Json onlyRequest(const std::string &path)
    {
        const auto sent = panel->requests(path);
        EXPECT_EQ(sent.size(), 1u) << path;
        return sent.empty() ? Json::object() : sent.back();
    }
};

QDateTime at(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds);
}

} // namespace

// Every call's request: method, path, query, body and its key order, the session's
// authorization on every user path.
TEST_F(QuorvelAccountCallsTest, RequestsOfEveryCall)
{
    QuorvelAuthService service(accountConfig());
    const QuorvelSession s = demoSession();
    QuorvelPlan premium;
    premium.id = 2;
    premium.name = "Premium";
    const QuorvelPlanPrice year{"year_price", "年付", 29900};
    const QuorvelPlanPrice month{"month_price", "月付", 1500};
    QuorvelOrder order;
    order.tradeNo = "T1002";
    struct Case
    {
        const char *name;
        std::function<void()> call;
        std::string method;
        std::string path;
        std::string query;
        std::string body;
    } cases[] = {
        {"getSubscription", [&] { (void)waitForTask(service.getSubscription(s)); }, "GET", "/api/v1/user/getSubscribe", "", ""},
        {"refreshNodeMetas", [&] { (void)waitForTask(service.refreshNodeMetas(s)); }, "GET", "/api/v1/user/server/fetch", "", ""},
        {"fetchPlans", [&] { (void)waitForTask(service.fetchPlans(s)); }, "GET", "/api/v1/user/plan/fetch", "", ""},
        {"fetchPlan", [&] { (void)waitForTask(service.fetchPlan(s, 1)); }, "GET", "/api/v1/user/plan/fetch", "id=1", ""},
        {"fetchPaymentMethods", [&] { (void)waitForTask(service.fetchPaymentMethods(s)); }, "GET",
         "/api/v1/user/order/getPaymentMethod", "", ""},
        {"checkCoupon", [&] { (void)waitForTask(service.checkCoupon(s, " SAVE3 ", premium, year)); }, "POST",
         "/api/v1/user/coupon/check", "", R"({"code":"SAVE3","coupon_code":"SAVE3","plan_id":2,"period":"year_price"})"},
        {"createOrder", [&] { (void)waitForTask(service.createOrder(s, QString("   "), premium, month)); }, "POST",
         "/api/v1/user/order/save", "", R"({"plan_id":2,"period":"month_price"})"},
        {"createOrder+coupon", [&] { (void)waitForTask(service.createOrder(s, QString(" C1 "), premium, month)); },
         "POST", "/api/v1/user/order/save", "", R"({"plan_id":2,"period":"month_price","coupon_code":"C1"})"},
        {"fetchOrders", [&] { (void)waitForTask(service.fetchOrders(s)); }, "GET", "/api/v1/user/order/fetch", "", ""},
        {"cancelOrder", [&] { waitForTask(service.cancelOrder(s, order)); }, "POST", "/api/v1/user/order/cancel", "",
         R"({"trade_no":"T1002"})"},
        {"checkoutOrder", [&] { (void)waitForTask(service.checkoutOrder(s, {3, "x"}, order)); }, "POST",
         "/api/v1/user/order/checkout", "", R"({"trade_no":"T1002","method":3})"},
        {"fetchNotices", [&] { (void)waitForTask(service.fetchNotices(s)); }, "GET", "/api/v1/user/notice/fetch",
         "current=1", ""},
        {"fetchTickets", [&] { (void)waitForTask(service.fetchTickets(s)); }, "GET", "/api/v1/user/ticket/fetch", "", ""},
        {"fetchTicket", [&] { (void)waitForTask(service.fetchTicket(s, 7)); }, "GET", "/api/v1/user/ticket/fetch", "id=7",
         ""},
        {"createTicket", [&] { waitForTask(service.createTicket(s, " 主题 ", 2, " 内容 ")); }, "POST",
         "/api/v1/user/ticket/save", "", R"({"subject":"主题","level":2,"message":"内容"})"},
        {"replyTicket", [&] { waitForTask(service.replyTicket(s, 7, " 回复 ")); }, "POST", "/api/v1/user/ticket/reply", "",
         R"({"id":7,"message":"回复"})"},
        {"closeTicket", [&] { waitForTask(service.closeTicket(s, 7)); }, "POST", "/api/v1/user/ticket/close", "",
         R"({"id":7})"},
        {"fetchCommissionRecords", [&] { (void)waitForTask(service.fetchCommissionRecords(s)); }, "GET",
         "/api/v1/user/invite/details", "current=1&page_size=10", ""},
        {"createInviteCode", [&] { waitForTask(service.createInviteCode(s)); }, "GET", "/api/v1/user/invite/save", "", ""},
        {"transferCommissionToBalance", [&] { waitForTask(service.transferCommissionToBalance(s, 1250)); }, "POST",
         "/api/v1/user/transfer", "", R"({"transfer_amount":1250})"},
        {"fetchUserInfo", [&] { (void)waitForTask(service.fetchUserInfo(s)); }, "GET", "/api/v1/user/info", "", ""},
        {"fetchTrafficLogs", [&] { (void)waitForTask(service.fetchTrafficLogs(s)); }, "GET",
         "/api/v1/user/stat/getTrafficLog", "", ""},
        {"redeemGiftCard", [&] { (void)waitForTask(service.redeemGiftCard(s)); }, "POST",
         "/api/v1/user/gift-card/redeem", "", R"({"code":"GIFT-OK"})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        waitForTask(service._ensureApiConfig());
        settle(service);
        panel->clearLog();
        c.call();
        const Json sent = onlyRequest(c.path);
        EXPECT_EQ(sent["method"], c.method);
        EXPECT_EQ(sent["node"], "a");
        EXPECT_EQ(sent["query"], c.query);
        EXPECT_EQ(sent["body"], c.body);
        EXPECT_EQ(sent["headers"]["authorization"], "Bearer demo-auth-token");
        EXPECT_EQ(sent["headers"]["accept"], "application/json");
        EXPECT_EQ(sent["headers"].value("content-type", ""), c.method == "POST" ? "application/json" : "");
    }
    settle(service);
}

TEST_F(QuorvelAccountCallsTest, SubscriptionPublishesAndRefreshesNodesInBackground)
{
    QuorvelAuthService service(accountConfig());
    int heard = 0;
    service.subscriptionNotifier.addListener([&](const auto &) { ++heard; });
    std::vector<QStringList> maps;
    service.nodeMetaNotifier.addListener([&](const QuorvelNodeMetaMap &map) { maps.push_back(map.keys()); });

    const QuorvelSubscription sub = waitForTask(service.getSubscription(demoSession()));
    // The panel's address names another host: the subscription comes from the active address.
    EXPECT_EQ(sub.subscribeUrl, panel->node("a") + "/api/v1/client/subscribe?token=tok%2Fen%2B1&flag=tolvane");
    EXPECT_EQ(sub.token, QString("tok/en+1"));
    EXPECT_EQ(sub.planId, 1);
    EXPECT_EQ(sub.planName, QString("Standard"));
    EXPECT_EQ(sub.plan, std::nullopt); // the plan object has no price
    EXPECT_EQ(sub.uploadBytes, 1024);
    EXPECT_EQ(sub.downloadBytes, 2048); // sent as text
    EXPECT_EQ(sub.totalBytes, 107374182400);
    EXPECT_EQ(sub.expiresAt, at(1893456000));
    EXPECT_EQ(service.subscriptionNotifier.value(), sub);
    settle(service);
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_TRUE(maps[0].contains("香港01"));
    EXPECT_TRUE(maps[0].contains("vmess:12"));

    // The same subscription again still tells the listeners; a failing node refresh
    // keeps the previous map.
    panel->setFaults("a:/api/v1/user/server/fetch=fail");
    (void)waitForTask(service.getSubscription(demoSession()));
    settle(service);
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(maps.size(), 1u);
    EXPECT_FALSE(service.nodeMetaNotifier.value().isEmpty());

    // Failures leave the notifier as it was.
    struct Case
    {
        QString fault;
        QString want;
    } failures[] = {{"a:/api/v1/user/getSubscribe=fail", "余额不足"},
                    {"a:/api/v1/user/getSubscribe=bare", "未获取到订阅链接"},
                    {"a:/api/v1/user/getSubscribe=msg401", "令牌无效"}};
    for (const auto &c : failures) {
        panel->setFaults(c.fault);
        EXPECT_EQ(failureOf(service.getSubscription(demoSession())), c.want) << c.fault.toStdString();
    }
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(service.subscriptionNotifier.value(), sub);

    waitForTask(service.logout());
    EXPECT_EQ(service.subscriptionNotifier.value(), std::nullopt);
    EXPECT_TRUE(service.nodeMetaNotifier.value().isEmpty());
}

TEST_F(QuorvelAccountCallsTest, CommerceReplies)
{
    QuorvelAuthService service(accountConfig());
    const QuorvelSession s = demoSession();

    const QList<QuorvelPlan> plans = waitForTask(service.fetchPlans(s));
    ASSERT_EQ(plans.size(), 3);
    EXPECT_EQ(plans[0].id, 4); // sort -1 first; equal sort keys in id order
    EXPECT_EQ(plans[0].name, "套餐");
    EXPECT_EQ(plans[1].id, 1);
    EXPECT_EQ(plans[2].id, 2);
    EXPECT_FALSE(plans[1].renew);
    EXPECT_TRUE(plans[2].sell);
    EXPECT_EQ(plans[1].prices, (QList<QuorvelPlanPrice>{{"month_price", "月付", 1500}}));
    EXPECT_EQ(plans[2].prices,
              (QList<QuorvelPlanPrice>{{"month_price", "月付", 2990}, {"year_price", "年付", 29900}}));
    EXPECT_EQ(plans[1].features, (QList<QuorvelPlanFeature>{{"高速节点", true}, {"客服支持", true}}));
    EXPECT_EQ(plans[2].features, (QList<QuorvelPlanFeature>{{"不限设备", true}, {"专线", false}}));
    // The list may also come as data.plans; without either there are no plans.
    panel->setFaults("a:/api/v1/user/plan/fetch=wrap:plans");
    EXPECT_EQ(waitForTask(service.fetchPlans(s)), plans);
    panel->setFaults("a:/api/v1/user/plan/fetch=bare");
    EXPECT_TRUE(waitForTask(service.fetchPlans(s)).isEmpty());
    panel->setFaults({});

    const QuorvelPlan one = waitForTask(service.fetchPlan(s, 1));
    EXPECT_EQ(one.prices, (QList<QuorvelPlanPrice>{{"month_price", "月付", 1500}, {"quarter_price", "季付", 4000}}));
    EXPECT_EQ(failureOf(service.fetchPlan(s, 3)), "当前套餐暂不可在 App 内续费");

    EXPECT_EQ(waitForTask(service.fetchPaymentMethods(s)),
              (QList<QuorvelPaymentMethod>{{1, "支付宝"}, {2, "支付方式"}, {3, "余额"}}));

    const QuorvelCoupon coupon = waitForTask(service.checkCoupon(s, "save3", one, one.prices[0]));
    EXPECT_EQ(coupon.code, "SAVE3");
    EXPECT_EQ(coupon.value, 300); // "3.00" of a fixed-amount coupon
    EXPECT_EQ(coupon.discountFor(1500), 300);

    const QuorvelOrder local = waitForTask(service.createOrder(s, std::nullopt, one, one.prices[0]));
    EXPECT_EQ(local.tradeNo, "T1002");
    EXPECT_EQ(local.totalAmountCents, 1500);
    EXPECT_EQ(local.status, 0);
    EXPECT_EQ(local.planName, QString("Standard"));
    EXPECT_EQ(local.period, QString("month_price"));
    const QuorvelOrder remote = waitForTask(service.createOrder(s, std::nullopt, one, {"year_price", "年付", 1}));
    EXPECT_EQ(remote.tradeNo, "T1003");
    EXPECT_EQ(remote.totalAmountCents, 2990);
    EXPECT_EQ(remote.planName, QString("Premium"));
    EXPECT_EQ(failureOf(service.createOrder(s, std::nullopt, one, {"onetime_price", "一次性", 1})), "订单创建失败");

    const QList<QuorvelOrder> orders = waitForTask(service.fetchOrders(s));
    ASSERT_EQ(orders.size(), 3);
    EXPECT_EQ(orders[0].tradeNo, "T0999");
    EXPECT_EQ(orders[0].createdAt, at(1690000000));
    EXPECT_EQ(orders[1].tradeNo, "T1001");
    EXPECT_EQ(orders[1].totalAmountCents, 1500);
    EXPECT_EQ(orders[1].paidAmountCents, 1500);
    EXPECT_EQ(orders[1].balanceAmountCents, 50);
    EXPECT_EQ(orders[1].planName, std::nullopt);
    EXPECT_EQ(orders[1].createdAt, at(1700000000)); // milliseconds
    EXPECT_EQ(orders[2].planName, QString("Standard"));
    EXPECT_EQ(orders[2].createdAt, QDateTime::fromString("2024-01-02T03:04:05Z", Qt::ISODate));
    EXPECT_EQ(waitForTask(service.fetchOrder(s, "T1000"))->status, 0);
    EXPECT_EQ(waitForTask(service.fetchOrder(s, "T404")), std::nullopt);
    EXPECT_EQ(waitForTask(service.fetchLatestUnpaidOrder(s))->tradeNo, "T1001");

    using Kind = QuorvelCheckout::Kind;
    struct Checkout
    {
        qint64 method;
        std::optional<QString> url;
        Kind kind;
    } checkouts[] = {{1, "https://pay.example.com/t/T1002", Kind::webAddress},
                     {2, "https://qr.example.com/x", Kind::webAddress},
                     {3, std::nullopt, Kind::none}, // a text data of another scheme is no payment address
                     {4, "javascript:alert(1)", Kind::payload}, // kept, but never opened
                     {5, "weixin://pay", Kind::payload}};
    for (const auto &c : checkouts) {
        const QuorvelCheckout checkout = waitForTask(service.checkoutOrder(s, {c.method, "m"}, local));
        EXPECT_EQ(checkout.paymentUrl, c.url) << c.method;
        EXPECT_EQ(checkout.kind(), c.kind) << c.method;
    }
}

TEST_F(QuorvelAccountCallsTest, SupportAndAccountReplies)
{
    QuorvelAuthService service(accountConfig());
    const QuorvelSession s = demoSession();

    const QList<QuorvelNotice> notices = waitForTask(service.fetchNotices(s));
    ASSERT_EQ(notices.size(), 2);
    EXPECT_EQ(notices[0].title, "系统公告");
    EXPECT_EQ(notices[0].content, "正文");
    EXPECT_EQ(notices[0].date, std::nullopt);
    EXPECT_EQ(notices[0].tags, (QStringList{"a", "1"}));
    EXPECT_EQ(notices[1].title, "维护");
    EXPECT_EQ(notices[1].content, "b");
    EXPECT_EQ(notices[1].date, QDateTime::fromString("2024-01-02T03:04:05Z", Qt::ISODate));
    EXPECT_TRUE(notices[1].tags.isEmpty());

    const QList<QuorvelTicket> tickets = waitForTask(service.fetchTickets(s));
    ASSERT_EQ(tickets.size(), 2);
    EXPECT_EQ(tickets[0].id, 7);
    EXPECT_EQ(tickets[0].level, 1);
    EXPECT_EQ(tickets[0].replyStatus, 1);
    EXPECT_EQ(tickets[0].updatedAt, at(1700003600));
    EXPECT_EQ(tickets[1].subject, "工单");
    EXPECT_EQ(tickets[1].replyStatus, 0);
    EXPECT_EQ(tickets[1].createdAt, at(1700000000));

    const QuorvelTicketDetail detail = waitForTask(service.fetchTicket(s, 7));
    EXPECT_EQ(detail.ticket.subject, "Slow nodes");
    EXPECT_EQ(detail.messages,
              (QList<QuorvelTicketMessage>{{"我的问题", false, at(1700000000)},
                                           {"answer", true, at(1700000100)},
                                           {"", true, std::nullopt}}));
    EXPECT_TRUE(waitForTask(service.fetchTicket(s, 8)).messages.isEmpty());

    const QuorvelInviteData invite = waitForTask(service.fetchInviteData(s));
    EXPECT_EQ(invite.codes, (QList<QuorvelInviteCode>{{"ABC"}, {""}}));
    EXPECT_EQ(invite.stats, (QuorvelInviteStats{3, 1250, 100, 0, 0, 1250}));
    EXPECT_EQ(panel->requests("/api/v1/user/info").size(), 1u);
    // A failing balance fails the whole call.
    panel->setFaults("a:/api/v1/user/info=msg401");
    EXPECT_EQ(failureOf(service.fetchInviteData(s)), "令牌无效");
    panel->setFaults({});

    const QList<QuorvelCommissionRecord> records = waitForTask(service.fetchCommissionRecords(s));
    EXPECT_EQ(records, (QList<QuorvelCommissionRecord>{{"T1", 1500, 150, at(1700000000)}, {std::nullopt, 0, 0, {}}}));
    EXPECT_EQ(waitForTask(service.fetchUserInfo(s)).balanceCents, 1250);

    const QList<QuorvelTrafficLog> logs = waitForTask(service.fetchTrafficLogs(s));
    ASSERT_EQ(logs.size(), 2);
    EXPECT_EQ(logs[0], (QuorvelTrafficLog{at(1700000000), 100, 200, 1.5}));
    EXPECT_EQ(logs[1].recordAt, QDate(2024, 1, 1).startOfDay());
    EXPECT_EQ(logs[1].serverRate, 1.0);

    const QuorvelGiftCardRedeemResult gift = waitForTask(service.redeemGiftCard(s));
    EXPECT_EQ(gift.message, "兑换成功");
    EXPECT_EQ(gift.templateName, QString("每日签到"));
    EXPECT_EQ(gift.rewards, Json::parse(R"({"balance":100,"transfer":"1GB"})"));
    auto other = accountConfig();
    other.giftCardCode = "USED";
    QuorvelAuthService used(other);
    EXPECT_EQ(failureOf(used.redeemGiftCard(s)), "兑换码无效"); // status "fail" with HTTP 200
}

TEST_F(QuorvelAccountCallsTest, ImageUpload)
{
    QuorvelAuthService service(accountConfig());
    struct Case
    {
        QString fileName;
        QString want; // the URL or the error text
    } cases[] = {{"shot.png", "https://i.example.com/d.png"},
                 {"thumb.png", "https://i.example.com/t.png"},
                 {"none.png", "图片上传失败"}};
    for (const auto &c : cases) {
        try {
            EXPECT_EQ(waitForTask(service.uploadImageToImgbb("PNGDATA", c.fileName)), c.want);
        } catch (const QuorvelServiceError &e) {
            EXPECT_EQ(e.message(), c.want) << c.fileName.toStdString();
        }
    }
    const auto sent = panel->requests("/1/upload");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0]["method"], "POST");
    EXPECT_EQ(sent[0]["node"], "img");
    EXPECT_EQ(sent[0]["query"], "key=test-image-key");
    EXPECT_EQ(sent[0]["headers"]["accept"], "application/json");
    EXPECT_EQ(sent[0]["headers"]["user-agent"], "Quorvel/4.3.7");
    const std::string type = sent[0]["headers"]["content-type"];
    ASSERT_EQ(type.rfind("multipart/form-data; boundary=", 0), 0u);
    const std::string boundary = type.substr(type.find('=') + 1);
    EXPECT_EQ(sent[0]["body"], "--" + boundary
                                   + "\r\nContent-Disposition: form-data; name=\"image\"; filename=\"shot.png\"\r\n"
                                     "Content-Type: application/octet-stream\r\n\r\nPNGDATA\r\n--"
                                   + boundary + "--\r\n");
    EXPECT_TRUE(panel->requests("/api/v1/guest/comm/config").empty());

    // A wrong key, an unset host and a failing host: texts of their kinds, and the
    // panel's address state untouched.
    auto wrongKey = accountConfig();
    wrongKey.imageHostKey = "bad";
    QuorvelAuthService wrong(wrongKey);
    EXPECT_EQ(failureOf(wrong.uploadImageToImgbb("x", "shot.png")), texts::tryLater);
    auto unset = accountConfig();
    unset.imageHostBaseUrl.clear();
    QuorvelAuthService noHost(unset);
    EXPECT_EQ(failureOf(noHost.uploadImageToImgbb("x", "shot.png")), "图片上传失败");
    panel->setFaults("img:/1/upload=502");
    EXPECT_EQ(failureOf(service.uploadImageToImgbb("x", "shot.png")), texts::tryLater);
    auto refused = accountConfig();
    refused.imageHostBaseUrl = "http://127.0.0.1:1";
    QuorvelAuthService closed(refused);
    EXPECT_EQ(failureOf(closed.uploadImageToImgbb("x", "shot.png")), texts::network);
    EXPECT_TRUE(service.failedApiBaseUrls().isEmpty());
    EXPECT_TRUE(service.activeApiBaseUrl().isEmpty());
}

// A panel that answers HTTP 200 with status "fail" never reports success, the calls
// without a result included (the commission transfer above all).
TEST_F(QuorvelAccountCallsTest, FailWithHttp200FailsEveryCall)
{
    QuorvelAuthService service(accountConfig());
    const QuorvelSession s = demoSession();
    QuorvelOrder order;
    order.tradeNo = "T1";
    const QuorvelPaymentMethod method{1, "m"};
    struct Case
    {
        QString path;
        std::function<QCoro::Task<void>()> call;
    } cases[] = {
        {"/api/v1/user/transfer", [&] { return service.transferCommissionToBalance(s, 100); }},
        {"/api/v1/user/order/cancel", [&] { return service.cancelOrder(s, order); }},
        {"/api/v1/user/ticket/save", [&] { return service.createTicket(s, "s", 0, "m"); }},
        {"/api/v1/user/ticket/reply", [&] { return service.replyTicket(s, 1, "m"); }},
        {"/api/v1/user/ticket/close", [&] { return service.closeTicket(s, 1); }},
        {"/api/v1/user/invite/save", [&] { return service.createInviteCode(s); }},
        {"/api/v1/user/order/checkout", [&]() -> QCoro::Task<void> { (void)co_await service.checkoutOrder(s, method, order); }},
        {"/api/v1/user/gift-card/redeem", [&]() -> QCoro::Task<void> { (void)co_await service.redeemGiftCard(s); }},
        {"/api/v1/user/notice/fetch", [&]() -> QCoro::Task<void> { (void)co_await service.fetchNotices(s); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        panel->setFaults("a:" + c.path + "=fail");
        EXPECT_EQ(failureOf(c.call()), "余额不足");
        // The same call with a plain success body goes through.
        panel->setFaults({});
        EXPECT_EQ(failureOf(c.call()), "<no error>");
    }
    // A call without a result accepts an empty body: it carries no verdict.
    panel->setFaults("a:/api/v1/user/transfer=empty");
    EXPECT_EQ(failureOf(service.transferCommissionToBalance(s, 100)), "<no error>");
}

// A request that fails marks the address it was sent to, even when another request
// has moved the active address while it was under way.
TEST_F(QuorvelAccountCallsTest, FailureMarksTheAddressItUsed)
{
    QuorvelAuthService service(accountConfig());
    waitForTask(service._ensureApiConfig());
    ASSERT_EQ(service.activeApiBaseUrl(), panel->node("a"));
    panel->setFaults("a:/api/v1/user/notice/fetch=slow:3000;a:/api/v1/user/info=502");
    panel->clearLog();
    const QuorvelSession s = demoSession();
    auto both = [&]() -> QCoro::Task<QList<QuorvelNotice>> {
        auto slow = service.fetchNotices(s);   // times out on a after 1.5 s
        auto quick = service.fetchUserInfo(s); // fails on a at once and moves to b
        (void)co_await std::move(quick);
        co_return co_await std::move(slow);
    };
    const QList<QuorvelNotice> notices = waitForTask(both());
    EXPECT_EQ(notices.size(), 2);
    EXPECT_EQ(service.activeApiBaseUrl(), panel->node("b"));
    EXPECT_EQ(service.failedApiBaseUrls(), QStringList{panel->node("a")});
    const auto sent = panel->requests("/api/v1/user/notice/fetch");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["node"], "a");
    EXPECT_EQ(sent[1]["node"], "b");
}

TEST_F(QuorvelAccountCallsTest, UpdateCheck)
{
    quorvel::common::MemoryCredentialStore credentials;
    auto c = accountConfig();
    c.credentials = &credentials;
    QuorvelAuthService service(c);

    // Not signed in: a failure the user is told of, not "already the latest".
    QuorvelUpdateCheck check = waitForTask(checkForUpdate(service, "1.0.0"));
    EXPECT_EQ(check.update, std::nullopt);
    EXPECT_EQ(check.failure, QString("请先登录后检测更新"));
    EXPECT_TRUE(panel->requests("/api/v1/client/app/getVersion").empty());

    // Signed in without a subscription: it is fetched first for its token.
    (void)waitForTask(service.login("demo@example.com", "demo-password"));
    panel->clearLog();
    check = waitForTask(checkForUpdate(service, "1.0.0"));
    settle(service);
    ASSERT_TRUE(check.update);
    EXPECT_EQ(check.failure, std::nullopt);
    const QString platform = quorvelPlatformName();
    const std::string suffix = platform == "windows" ? "exe" : platform == "macos" ? "dmg" : "deb";
    EXPECT_EQ(*check.update,
              Json({{"tag_name", "v9.0.1"}, {"body", "- fixes"}, {"download_url", "https://example.com/q." + suffix}}));
    EXPECT_EQ(panel->requests("/api/v1/user/getSubscribe").size(), 1u);
    const Json sent = onlyRequest("/api/v1/client/app/getVersion");
    EXPECT_EQ(sent["query"], "token=tok%2Fen%2B1");
    EXPECT_FALSE(sent["headers"].contains("authorization"));
    EXPECT_TRUE(service.subscriptionNotifier.value().has_value());

    // Up to date: no update and no failure; a panel failure is a failure.
    check = waitForTask(checkForUpdate(service, "9.0.1"));
    EXPECT_EQ(check.update, std::nullopt);
    EXPECT_EQ(check.failure, std::nullopt);
    EXPECT_EQ(panel->requests("/api/v1/user/getSubscribe").size(), 1u); // the token came from the notifier
    panel->setFaults("a:/api/v1/client/app/getVersion=fail");
    QStringList lines;
    quorvel::common::CommonPrint::instance().attach(
        [&](quorvel::models::LogLevel, const QString &line) { lines.append(line); });
    check = waitForTask(checkForUpdate(service, "1.0.0"));
    quorvel::common::CommonPrint::instance().detach();
    EXPECT_EQ(check.failure, QString("余额不足"));
    EXPECT_EQ(lines, QStringList{"[APP] checkForUpdate failed"});
}

// Nothing the service logs carries a token, the image-host key or the gift-card code.
TEST_F(QuorvelAccountCallsTest, SecretsNeverLogged)
{
    QStringList lines;
    quorvel::common::CommonPrint::instance().attach(
        [&](quorvel::models::LogLevel, const QString &line) { lines.append(line); });
    {
        QuorvelAuthService service(accountConfig());
        const QuorvelSession s = demoSession();
        (void)waitForTask(service.getSubscription(s));
        settle(service);
        (void)waitForTask(service.redeemGiftCard(s));
        (void)waitForTask(service.uploadImageToImgbb("x", "shot.png"));
        panel->setFaults("a:*=502");
        (void)failureOf(service.redeemGiftCard(s));
        panel->setFaults("img:*=drop");
        const QString error = failureOf(service.uploadImageToImgbb("x", "shot.png"));
        EXPECT_FALSE(error.contains("test-image-key"));
    }
    quorvel::common::CommonPrint::instance().detach();
    EXPECT_FALSE(lines.isEmpty()); // the address changes are logged, host only
    for (const QString &line : lines) {
        for (const char *secret : {"GIFT-OK", "test-image-key", "demo-auth-token", "tok/en", "tok%2F", "/n-"})
            EXPECT_FALSE(line.contains(QLatin1String(secret))) << line.toStdString();
    }
}
