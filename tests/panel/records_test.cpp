#include "core/yaml/yaml_reader.h"
#include "panel/auth_service.h"
#include "panel/records.h"
#include "panel/update_check.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel::panel;

namespace {
Json parse(const char *text)
{
    return Json::parse(text);
}

struct CouponFields
{
    std::optional<qint64> type = std::nullopt;
    std::optional<qint64> value = std::nullopt;
    std::optional<qint64> discount = std::nullopt;
    std::optional<qint64> final = std::nullopt;
};

QuorvelCoupon coupon(const CouponFields &f)
{
    QuorvelCoupon c;
    c.type = f.type;
    c.value = f.value;
    c.discountAmountCents = f.discount;
    c.finalAmountCents = f.final;
    return c;
}
} // namespace

TEST(QuorvelMoney, CentsOfPricesAndOfMoney)
{
    struct Case
    {
        const char *value; // JSON
        std::optional<qint64> cents; // _readCents: plan prices, already cents
        std::optional<qint64> money; // _readMoneyCents: integers cents, decimals units
    } cases[] = {
        {"1500", 1500, 1500},
        {"\"1500\"", 1500, 1500},
        {"\" 20 \"", 20, 20},
        {"12.5", 13, 1250},
        {"\"12.5\"", 13, 1250},
        {"19.99", 20, 1999},
        {"\"19.99\"", 20, 1999},
        {"\"0.145\"", std::nullopt, 15},
        {"\"4200.4\"", 4200, 420040},
        {"-3", std::nullopt, -3},
        {"\"-1.5\"", std::nullopt, -150},
        {"0", std::nullopt, 0},
        {"null", std::nullopt, std::nullopt},
        {"\"  \"", std::nullopt, std::nullopt},
        {"\"abc\"", std::nullopt, std::nullopt},
        {"\"1e3\"", std::nullopt, std::nullopt},
        {"true", std::nullopt, std::nullopt},
        {"[1]", std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        const Json value = parse(c.value);
        EXPECT_EQ(_readCents(&value), c.cents) << c.value;
        EXPECT_EQ(_readMoneyCents(&value), c.money) << c.value;
    }
    EXPECT_EQ(_readCents(nullptr), std::nullopt);
    EXPECT_EQ(_readMoneyCents(nullptr), std::nullopt);
}

TEST(QuorvelPlans, PlanFieldsPricesAndFeatures)
{
    const QuorvelPlan plan = _readPlan(parse(R"({"id":"7","name":"  ","sort":"x","sell":0,"renew":false,
        "month_price":1500,"quarter_price":0,"year_price":"4200.4","reset_price":null,
        "content":"[{\"feature\":\"A\",\"support\":false},{\"text\":\"B\",\"support\":0},{\"name\":\" \"},3]"})"));
    EXPECT_EQ(plan.id, 7);
    EXPECT_EQ(plan.name, "套餐");
    EXPECT_EQ(plan.sort, 0);
    EXPECT_TRUE(plan.sell);   // 0 still sells
    EXPECT_FALSE(plan.renew); // only the boolean false does not
    EXPECT_EQ(plan.prices, (QList<QuorvelPlanPrice>{{"month_price", "月付", 1500}, {"year_price", "年付", 4200}}));
    EXPECT_EQ(plan.features, (QList<QuorvelPlanFeature>{{"A", false}, {"B", true}}));

    struct Case
    {
        const char *content;
        QList<QuorvelPlanFeature> want;
    } cases[] = {
        {R"("高速\n\n  客服  \r\n")", {{"高速", true}, {"客服", true}}},
        {R"("{\"a\":1}")", {}},
        {R"("42")", {}},
        {R"([{"feature":"x"}])", {{"x", true}}},
        {"null", {}},
        {"{}", {}},
    };
    for (const auto &c : cases) {
        const Json content = parse(c.content);
        EXPECT_EQ(_readPlanFeatures(&content), c.want) << c.content;
    }
    EXPECT_TRUE(_readPlan(parse(R"({"sell":false})")).sell == false);
    EXPECT_EQ(_readPlan(parse("{}")).prices.size(), 0);
}

TEST(QuorvelPlans, SubscriptionPlanReaders)
{
    struct Case
    {
        const char *data;
        std::optional<qint64> id;
        std::optional<QString> name;
        bool plan;
    } cases[] = {
        {R"({"plan":{"id":3,"name":"P","month_price":100},"plan_id":9,"plan_name":"Q"})", 3, "P", true},
        {R"({"plan":{"id":0,"name":"P","month_price":100}})", 0, "P", false},
        {R"({"plan":{"id":3,"name":"P"}})", 3, "P", false},
        {R"({"plan":null,"plan_id":null,"planId":"9","plan_name":" ","planName":"Q"})", 9, "Q", false},
        {R"({"plan":[1],"plan_id":"x"})", std::nullopt, std::nullopt, false},
    };
    for (const auto &c : cases) {
        const Json data = parse(c.data);
        EXPECT_EQ(_readPlanId(data), c.id) << c.data;
        EXPECT_EQ(_readPlanName(data), c.name) << c.data;
        EXPECT_EQ(_readSubscriptionPlan(data).has_value(), c.plan) << c.data;
    }
}

TEST(QuorvelNodeMeta, KeysOfNames)
{
    struct Case
    {
        QString name;
        QString key;
    } cases[] = {
        {"🇭🇰 香港 01 | 2x", "香港01"},
        {"HK-Node-03 [x1.5]", "hk03"},
        {"日本 倍率 2", "日本"},
        {"🇺🇸🚀 【美国】 节点 · 0.5X", "美国·"},
        {"🇯🇵 - | ", ""},
        {"Tokyo（东京）Ｘ", "tokyo东京ｘ"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(quorvelNodeMetaKey(c.name), c.key) << c.name.toStdString();
}

TEST(QuorvelNodeMeta, MapKeysOrderAndReplacement)
{
    const QuorvelNodeMetaMap map = _readNodeMetaMap(parse(R"({"data":[
        {"id":12,"name":"🇭🇰 香港 01 | 2x","type":"vmess","rate":"2","tags":"[\"流媒体\",\"游戏\"]"},
        {"id":"13","name":"x","type":"trojan","rate":1.5,"tags":"流媒体，游戏"},
        {"name":"  "},"bad",{"name":"🇯🇵 |","type":"ss","id":5},{"name":"y","type":"ss"},
        {"id":16,"name":"🇭🇰 香港 01 | 3x","type":"vmess"}]})"));
    EXPECT_EQ(map.keys(), (QStringList{"🇭🇰 香港 01 | 2x", "香港01", "vmess:12", "x", "trojan:13", "🇯🇵 |", "ss:5", "y",
                                       "🇭🇰 香港 01 | 3x", "vmess:16"}));
    ASSERT_TRUE(map.find("香港01"));
    EXPECT_EQ(map.find("香港01")->id, 16); // the later node wins the shared key, which keeps its place
    EXPECT_EQ(map.find("🇭🇰 香港 01 | 2x")->id, 12);
    EXPECT_EQ(map.find("vmess:12")->tags, (QStringList{"流媒体", "游戏"}));
    EXPECT_EQ(map.find("x")->tags, (QStringList{"流媒体", "游戏"}));
    EXPECT_EQ(map.find("vmess:12")->rate, 2.0);
    EXPECT_EQ(map.find("y")->id, std::nullopt);
    EXPECT_TRUE(_readNodeMetaMap(parse(R"({"data":{"list":[]}})")).isEmpty());
}

TEST(QuorvelCommerce, DiscountRules)
{
    struct Case
    {
        CouponFields coupon;
        qint64 price;
        qint64 want;
    } cases[] = {
        {{.discount = 300}, 1000, 300},
        {{.discount = 1500}, 1000, 1000},
        {{.final = 800}, 1000, 200},
        {{.final = 1200}, 1000, 0},
        {{.final = 0}, 1000, 1000},
        {{.discount = 0, .final = 900}, 1000, 100},
        {{.type = 1, .value = 500}, 1000, 500},
        {{.type = 2, .value = 15}, 1000, 150},
        {{.type = 2, .value = 33}, 999, 330},
        {{.type = 2, .value = 150}, 999, 999},
        {{.type = 3, .value = 10}, 1000, 0},
        {{.value = 10}, 1000, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(coupon(c.coupon).discountFor(c.price), c.want) << c.price;

    const QuorvelCoupon read = _readCoupon(parse(R"({"type":"1","value":"3.00","discount":null,"discountAmount":"x",
        "finalAmount":null,"pay_amount":12.5})"), "  SAVE  ");
    EXPECT_EQ(read.code, "SAVE");
    EXPECT_EQ(read.type, 1);
    EXPECT_EQ(read.value, 300);
    EXPECT_EQ(read.discountAmountCents, std::nullopt);
    EXPECT_EQ(read.finalAmountCents, 1250);
    EXPECT_EQ(_readCoupon(parse(R"({"type":2,"value":"15","code":"C2"})"), "x").value, 15);
}

TEST(QuorvelCommerce, OrdersAndCheckoutAddresses)
{
    const QuorvelOrder order = _readOrder(parse(R"({"trade_no":" ","tradeNo":"T9","total_amount":"15.00",
        "paid_amount":null,"paidAmount":1500,"balance_amount":0.5,"status":"1","plan":{"name":" P "},
        "period":"month_price","created_at":null,"createdAt":1700000000})"));
    EXPECT_EQ(order.tradeNo, "T9");
    EXPECT_EQ(order.totalAmountCents, 1500);
    EXPECT_EQ(order.paidAmountCents, 1500);
    EXPECT_EQ(order.balanceAmountCents, 50);
    EXPECT_EQ(order.status, 1);
    EXPECT_EQ(order.planName, "P");
    EXPECT_EQ(order.createdAt, QDateTime::fromSecsSinceEpoch(1700000000));

    // A text `data` is kept only as a web address; a field of an object is kept as
    // it is, and its kind says whether it may be opened.
    using Kind = QuorvelCheckout::Kind;
    struct Case
    {
        const char *body;
        std::optional<QString> url;
        Kind kind;
    } cases[] = {
        {R"({"data":" https://pay.example.com/a "})", "https://pay.example.com/a", Kind::webAddress},
        {R"({"data":"alipays://platformapi/startapp"})", std::nullopt, Kind::none},
        {R"({"data":"T1002"})", std::nullopt, Kind::none},
        {R"({"data":{"qrcode":"https://qr.example.com/x"}})", "https://qr.example.com/x", Kind::webAddress},
        {R"({"data":{"qrcode":"weixin://wxpay/bizpayurl?pr=abc"}})", "weixin://wxpay/bizpayurl?pr=abc", Kind::payload},
        {R"({"data":{"url":" ","qrcode":" weixin://pay "}})", "weixin://pay", Kind::payload},
        {R"J({"data":{"url":"javascript:alert(1)","pay_url":"http://p.example.com/"}})J", "javascript:alert(1)",
         Kind::payload},
        {R"({"data":{"url":"file:///etc/passwd"}})", "file:///etc/passwd", Kind::payload},
        {R"({"data":true,"checkout_url":"https://c.example.com/"})", "https://c.example.com/", Kind::webAddress},
        {R"({"data":{}})", std::nullopt, Kind::none},
    };
    for (const auto &c : cases) {
        const QuorvelCheckout checkout = _readCheckout(parse(c.body));
        EXPECT_EQ(checkout.paymentUrl, c.url) << c.body;
        EXPECT_EQ(checkout.kind(), c.kind) << c.body;
    }
}

TEST(QuorvelSupport, NoticeTicketAndAccountReaders)
{
    const QuorvelNotice notice =
        _readNotice(parse(R"({"title":"","body":" b ","updated_at":"","created_at":1700000000,"tags":["a",1]})"));
    EXPECT_EQ(notice.title, "系统公告");
    EXPECT_EQ(notice.content, "b");
    EXPECT_EQ(notice.date, std::nullopt); // a present empty text does not fall through
    EXPECT_EQ(notice.tags, (QStringList{"a", "1"}));

    const QuorvelTicket ticket = _readTicket(parse(R"({"level":"2","reply_status":null,"replyStatus":"1"})"));
    EXPECT_EQ(ticket.id, 0);
    EXPECT_EQ(ticket.subject, "工单");
    EXPECT_EQ(ticket.level, 2);
    EXPECT_EQ(ticket.replyStatus, 1);

    struct MessageCase
    {
        const char *object;
        bool mine;
    } messages[] = {{R"({"is_me":1})", false}, {R"({"is_me":true})", true}, {R"({"is_me":false,"is_from_user":true})", true},
                    {R"({"is_from_user":"true"})", false}};
    for (const auto &c : messages)
        EXPECT_EQ(_readTicketMessage(parse(c.object)).isMine, c.mine) << c.object;

    const QuorvelInviteData invite = _readInviteData(parse(R"({"codes":[{"code":" A "},{}],"stat":[3,"12.50",100]})"));
    EXPECT_EQ(invite.codes, (QList<QuorvelInviteCode>{{"A"}, {""}}));
    EXPECT_EQ(invite.stats.registeredUsers, 3);
    EXPECT_EQ(invite.stats.commissionCents, 1250);
    EXPECT_EQ(invite.stats.pendingCommissionCents, 100);
    EXPECT_EQ(invite.stats.commissionRate, 0);
    EXPECT_EQ(invite.stats.availableCommissionCents, 0);

    EXPECT_EQ(_readTrafficLog(parse(R"({"u":1})")), std::nullopt);
    const auto log = _readTrafficLog(parse(R"({"record_at":null,"recordAt":1700000000,"u":"5"})"));
    ASSERT_TRUE(log);
    EXPECT_EQ(log->uploadBytes, 5);
    EXPECT_EQ(log->serverRate, 1.0);

    const auto gift = _readGiftCardRedeemResult(parse(R"({"status":"success","data":{"rewards":[1]}})"));
    EXPECT_EQ(gift.message, "兑换成功");
    EXPECT_EQ(gift.rewards, Json::object());
    EXPECT_EQ(_readGiftCardRedeemResult(parse(R"({"msg":" ok ","data":{"templateName":"T"}})")).message, "ok");

    EXPECT_EQ(_readImageUrl(parse(R"({"url":" ","thumb":{"url":"https://t/"}})")), QString("https://t/"));
    EXPECT_EQ(_readImageUrl(parse(R"({"image":"x"})")), std::nullopt);
}

TEST(QuorvelUpdate, VersionRecords)
{
    struct Case
    {
        const char *record;
        const char *running;
        std::optional<Json> want; // none: no newer version
        bool throws = false;
    } cases[] = {
        {R"({"windows_version":"v2.0.1","version":"1.0.0","windows_download_url":"https://d.example.com/w.exe"})", "2.0.0",
         parse(R"({"tag_name":"v2.0.1","body":"","download_url":"https://d.example.com/w.exe"})")},
        {R"({"version":"2.0.0"})", "2.0.0", std::nullopt},
        {R"({"version":"2.0.0+1","changelog":"- a","url":"https://d.example.com/"})", "2.0.0",
         parse(R"({"tag_name":"v2.0.0+1","body":"- a","download_url":"https://d.example.com/"})")},
        {R"({"latest_version":"3.0","download_url":"ms-settings:x"})", "2.0.0",
         parse(R"({"tag_name":"v3.0","body":"","download_url":null})")},
        {R"({"version":"2.1.0-beta"})", "2.0.0", std::nullopt, true},
        {R"({"version":5})", "2.0.0", std::nullopt},
        {R"({"version":"  "})", "2.0.0", std::nullopt},
    };
    for (const auto &c : cases) {
        if (c.throws) {
            EXPECT_THROW((void)_readUpdateRecord(parse(c.record), c.running, "windows"), std::invalid_argument);
            continue;
        }
        EXPECT_EQ(_readUpdateRecord(parse(c.record), c.running, "windows"), c.want) << c.record;
    }
}

// The node-host rewrite changes only the text of the matching servers: every other
// byte of the profile (plain values such as 0123 or yes, comments, layout) stays as
// downloaded, in block and flow style, whatever the hosts' quoting. A profile
// without a match, or whose server is shared through an anchor or a merge key,
// comes back byte for byte.
TEST(QuorvelProfileRewrite, ChangesOnlyTheHostsText)
{
    QTemporaryDir dir;
    auto store = quorvel::common::SettingsStore::open(dir.filePath("settings.json"));
    ASSERT_TRUE(store);
    store->set("quorvel_remote_api_config_text",
               R"({"urls":["https://api.example.com"],"node_host_rewrite":{"OLD.example.com":"new.example.com",)"
               R"("ip.example.com":"10.0.0.1","num.example.com":"1.5"}})");
    store->set("quorvel_remote_api_config_fetched_at", QDateTime::currentDateTime().toMSecsSinceEpoch());
    QuorvelServiceConfig config;
    config.store = &*store;
    QuorvelAuthService service(config);

    struct Case
    {
        const char *name;
        QByteArray profile;
        QByteArray want;
    } cases[] = {
        {"block, plain",
         "proxies:\n  - name: a\n    server: old.example.com\n    password: 0123\n    udp: yes\n    port: 0x1BB\n",
         "proxies:\n  - name: a\n    server: new.example.com\n    password: 0123\n    udp: yes\n    port: 0x1BB\n"},
        {"flow, plain, capitals",
         "# provider profile\nproxies:\n  - {name: a, server: Old.Example.com, password: 0123, udp: yes}\n",
         "# provider profile\nproxies:\n  - {name: a, server: new.example.com, password: 0123, udp: yes}\n"},
        {"block, double quotes", "proxies:\n  - name: a\n    server: \"old.example.com\"   # main\n    password: 0123\n",
         "proxies:\n  - name: a\n    server: \"new.example.com\"   # main\n    password: 0123\n"},
        {"flow, single quotes", "proxies: [{name: a, server: 'old.example.com', password: '0123', cipher: null}]\n",
         "proxies: [{name: a, server: 'new.example.com', password: '0123', cipher: null}]\n"},
        {"two proxies, one kept, CR LF",
         "proxies:\r\n  - {name: b, server: keep.example.com, password: 0123}\r\n  - name: a\r\n    server: old.example.com\r\n",
         "proxies:\r\n  - {name: b, server: keep.example.com, password: 0123}\r\n  - name: a\r\n    server: new.example.com\r\n"},
        {"text before it",
         "# 订阅 — 香港\nproxies:\n  - {name: 香港 01, server: old.example.com, password: 0123}\n",
         "# 订阅 — 香港\nproxies:\n  - {name: 香港 01, server: new.example.com, password: 0123}\n"},
        {"an address", "proxies:\n  - {name: a, server: ip.example.com, port: 443}\n",
         "proxies:\n  - {name: a, server: 10.0.0.1, port: 443}\n"},
        {"a host that would read as a number", "proxies:\n  - {name: a, server: num.example.com}\n",
         "proxies:\n  - {name: a, server: \"1.5\"}\n"},
        {"anchors elsewhere", "base: &b {udp: yes}\nproxies:\n  - {<<: *b, name: a, server: old.example.com}\n",
         "base: &b {udp: yes}\nproxies:\n  - {<<: *b, name: a, server: new.example.com}\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(service._rewriteProfileNodeHosts(c.profile), c.want) << c.name;

    const QByteArray unchanged[] = {
        "proxies:\n  - {name: a, server: other.example.com, password: 0123}\n",
        "proxies: {a: 1}\n",
        "- a\n- b\n",
        "proxies:\n  - {name: a, server: old.example.com\n", // does not parse
        QByteArray("proxies:\n  - {name: \"\xff\", server: old.example.com}\n"),
        "proxies:\n  - {name: a, server: &h old.example.com}\nhosts: {x: *h}\n",
        "base: &b {server: old.example.com}\nproxies:\n  - {<<: *b, name: a}\n",
    };
    for (const QByteArray &bytes : unchanged)
        EXPECT_EQ(service._rewriteProfileNodeHosts(bytes), bytes) << bytes.toStdString();
}
