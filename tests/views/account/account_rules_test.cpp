// The account pages' rules as tables: money, bytes, trade numbers and dates, the
// invitation link, ticket levels and states, the attached-image text, the links of
// a message, the uploaded file's name, the check-in key and rewards, the
// subscription summary, and the support chat's address, navigation policy and
// data folder.
#include "views/account/account_rules.h"

#include <QTimeZone>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace quorvel::account;

namespace {
std::string s(const QString &t)
{
    return t.toStdString();
}
} // namespace

TEST(AccountRules, MoneyAndBytes)
{
    EXPECT_EQ(s(formatMoney(0)), "¥ 0.00");
    EXPECT_EQ(s(formatMoney(1)), "¥ 0.01");
    EXPECT_EQ(s(formatMoney(150)), "¥ 1.50");
    EXPECT_EQ(s(formatMoney(123456)), "¥ 1234.56");

    struct Case { double bytes; const char *text; };
    const Case cases[] = {
        {0, "0 B"},
        {1023, "1023 B"},
        {1024, "1.0 KB"},
        {1536, "1.5 KB"},
        {1073741824.0, "1.0 GB"},
        {5.0 * 1024 * 1024 * 1024 * 1024 * 1024, "5120.0 TB"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(s(formatBytes(c.bytes)), c.text) << c.bytes;
}

TEST(AccountRules, TradeNumbersAndRecordDates)
{
    struct Case { std::optional<QString> tradeNo; const char *text; };
    const Case cases[] = {
        {std::nullopt, "-"},
        {QString(), "-"},
        {QStringLiteral("ABCDEFGH"), "ABCDEFGH"},
        {QStringLiteral("ABCDEFGHI"), "ABCD...FGHI"},
        {QStringLiteral("ABCDEFGHIJKL"), "ABCD...IJKL"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(s(shortTradeNo(c.tradeNo)), c.text) << c.text;

    EXPECT_EQ(s(recordDate(std::nullopt)), "-");
    EXPECT_EQ(s(recordDate(QDateTime(QDate(2024, 3, 5), QTime(12, 0)))), "03-05");
    EXPECT_EQ(s(recordDate(QDateTime(QDate(2024, 11, 25), QTime(12, 0)))), "11-25");
}

TEST(AccountRules, InviteLinkEncodesTheCode)
{
    const QString site = QStringLiteral("https://example.test/");
    EXPECT_EQ(s(inviteLink(site, QStringLiteral("AbC123"))), "https://example.test/#/register?code=AbC123");
    EXPECT_EQ(s(inviteLink(site, QStringLiteral("a b&c=d/é"))),
              "https://example.test/#/register?code=a%20b%26c%3Dd%2F%C3%A9");
}

TEST(AccountRules, TicketLevelsAndStates)
{
    struct Level { int level; const char *text; };
    for (const Level &c : {Level{0, "普通"}, Level{1, "重要"}, Level{2, "紧急"}, Level{5, "普通"}, Level{-1, "普通"}})
        EXPECT_EQ(s(ticketLevelText(c.level)), c.text) << c.level;

    struct State { int status; int reply; TicketState state; const char *text; };
    const State cases[] = {
        {0, 0, TicketState::pending, "待回复"},
        {0, 1, TicketState::replied, "已回复"},
        {1, 0, TicketState::closed, "已关闭"},
        {1, 1, TicketState::closed, "已关闭"},
        {2, 1, TicketState::replied, "已回复"}, // only status 1 counts as closed
        {2, 2, TicketState::pending, "待回复"},
    };
    for (const State &c : cases) {
        EXPECT_EQ(ticketState(c.status, c.reply), c.state) << c.status << "/" << c.reply;
        EXPECT_EQ(s(ticketStateText(ticketState(c.status, c.reply))), c.text);
    }
}

TEST(AccountRules, TicketDates)
{
    EXPECT_EQ(s(ticketDateText(std::nullopt)), "未知时间");
    EXPECT_EQ(s(ticketDateText(QDateTime(QDate(2024, 3, 5), QTime(9, 7)))), "2024-03-05 09:07");
    EXPECT_EQ(s(ticketDateText(QDateTime(QDate(987, 12, 31), QTime(23, 59)))), "987-12-31 23:59");
    // A UTC time from the server is shown in local time.
    const QDateTime utc(QDate(2024, 3, 5), QTime(9, 7), QTimeZone::utc());
    EXPECT_EQ(s(ticketDateText(utc)), s(ticketDateText(utc.toLocalTime())));
}

TEST(AccountRules, AppendImageUrl)
{
    const QString url = QStringLiteral("https://img.test/a.png");
    struct Case { const char *field; const char *text; };
    const Case cases[] = {
        {"", "图片：https://img.test/a.png"},
        {"  \n\t\n ", "图片：https://img.test/a.png"},
        {"hello\n\n", "hello\n图片：https://img.test/a.png"},
        {"  lead", "  lead\n图片：https://img.test/a.png"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(s(appendImageUrl(QString::fromUtf8(c.field), url)), c.text) << c.field;
}

TEST(AccountRules, ExtractUrls)
{
    struct Case { const char *text; QStringList links; };
    const Case cases[] = {
        {"no links here", {}},
        {"see https://a.test/x and http://b.test", {"https://a.test/x", "http://b.test"}},
        {"twice https://a.test https://a.test", {"https://a.test"}},
        {"glued https://a.test/x，谢谢 end", {"https://a.test/x，谢谢"}},
        {"ftp://c.test and https:// alone", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(extractUrls(QString::fromUtf8(c.text)), c.links) << c.text;
}

TEST(AccountRules, UploadedImageIsNamedByItsOwnFileName)
{
    struct Case { const char *path; const char *name; };
    const Case cases[] = {
        {"/home/someone/Pictures/shot.png", "shot.png"},
        {"shot.jpg", "shot.jpg"},
        {"/home/someone/Pictures/", "ticket-image.jpg"},
        {"", "ticket-image.jpg"},
#ifdef Q_OS_WIN
        {"C:\\Users\\someone\\shot.png", "shot.png"},
#endif
    };
    for (const Case &c : cases)
        EXPECT_EQ(s(uploadFileName(QString::fromUtf8(c.path))), c.name) << c.path;
}

TEST(AccountRules, CheckinKeysAndMessages)
{
    EXPECT_EQ(s(checkinKey(QString())), "quorvel_daily_checkin_last_date");
    EXPECT_EQ(s(checkinKey(QStringLiteral("   "))), "quorvel_daily_checkin_last_date");
    EXPECT_EQ(s(checkinKey(QStringLiteral("  User@Mail.Test "))), "quorvel_daily_checkin_last_date_user@mail.test");
    EXPECT_EQ(checkinKey(QStringLiteral("  User@Mail.Test ")), checkinKey(QStringLiteral("user@mail.test")));

    EXPECT_EQ(s(dayKey(QDate(2026, 3, 5))), "2026-03-05");
    EXPECT_EQ(s(dayKey(QDate(987, 12, 1))), "987-12-01");

    struct Case { const char *text; bool done; };
    const Case cases[] = {
        {"已达到使用次数", true}, {"超出使用限制", true}, {"冷却中", true},
        {"cooldown", true},       {"Cooldown", false},    {"网络错误", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isAlreadyCheckedInMessage(QString::fromUtf8(c.text)), c.done) << c.text;
}

TEST(AccountRules, ReadNum)
{
    EXPECT_EQ(readNum(QVariant(150)), 150.0);
    EXPECT_EQ(readNum(QVariant(1.5)), 1.5);
    EXPECT_EQ(readNum(QVariant(QStringLiteral("1073741824"))), 1073741824.0);
    EXPECT_EQ(readNum(QVariant(QStringLiteral("2.5"))), 2.5);
    EXPECT_EQ(readNum(QVariant(QStringLiteral("abc"))), std::nullopt);
    EXPECT_EQ(readNum(QVariant(QStringLiteral(""))), std::nullopt);
    EXPECT_EQ(readNum(QVariant(true)), std::nullopt);
    EXPECT_EQ(readNum(QVariant()), std::nullopt);
}

TEST(AccountRules, RewardLines)
{
    struct Case { const char *name; QVariantMap rewards; QStringList lines; };
    const Case cases[] = {
        {"empty", {}, {}},
        {"balance", {{"balance", 150}}, {"余额 +¥ 1.50"}},
        {"balance rounds half away", {{"balance", 150.5}}, {"余额 +¥ 1.51"}},
        {"traffic as text", {{"transfer_enable", QStringLiteral("1073741824")}}, {"流量 +1.0 GB"}},
        {"days and devices", {{"expire_days", 7}, {"device_limit", 2}}, {"有效期 +7 天", "设备数 +2"}},
        {"reset boolean", {{"reset_package", true}}, {"已获得流量重置"}},
        {"reset as text", {{"reset_package", QStringLiteral("true")}}, {"奖励已发放"}},
        {"plan without days", {{"plan_id", 3}}, {"套餐奖励已发放"}},
        {"plan with days", {{"plan_id", 3}, {"plan_validity_days", 30}}, {"套餐奖励 30 天"}},
        {"zero values only", {{"balance", 0}, {"expire_days", -1}}, {"奖励已发放"}},
        {"order",
         {{"plan_id", 1}, {"balance", 100}, {"reset_package", true}, {"device_limit", 1}},
         {"余额 +¥ 1.00", "设备数 +1", "已获得流量重置", "套餐奖励已发放"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatRewardLines(c.rewards), c.lines) << c.name;
}

TEST(AccountRules, SubscriptionText)
{
    const QDate expiry(2026, 1, 2);
    struct Case { const char *name; std::optional<SubscriptionFacts> facts; const char *text; };
    const Case cases[] = {
        {"none", std::nullopt, "正在同步订阅信息"},
        {"nothing known", SubscriptionFacts{}, "订阅已同步"},
        {"total 0 with expiry", SubscriptionFacts{QStringLiteral("Pro"), 1, 2, 0, expiry}, "Pro  到期 2026-01-02"},
        {"all", SubscriptionFacts{QStringLiteral("Pro"), 1024, std::nullopt, 1073741824, expiry},
         "Pro  1.0 KB / 1.0 GB  到期 2026-01-02"},
        {"traffic only", SubscriptionFacts{QString(), 512, 512, 2048, std::nullopt}, "1.0 KB / 2.0 KB"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(s(subscriptionText(c.facts)), c.text) << c.name;
}

TEST(AccountRules, SupportChatAddress)
{
    const QString host = QStringLiteral("chat.example.test");
    const QString id = QStringLiteral("123e4567-e89b-12d3-a456-426614174000");

    const QUrl alone = supportChatUrl(host, id, QString());
    EXPECT_EQ(s(alone.toString(QUrl::FullyEncoded)),
              "https://chat.example.test/chat/embed/?website_id=123e4567-e89b-12d3-a456-426614174000");

    const QUrl withMail = supportChatUrl(host, id, QStringLiteral("a+b@mail.test"));
    EXPECT_EQ(s(withMail.toString(QUrl::FullyEncoded)),
              "https://chat.example.test/chat/embed/?website_id=123e4567-e89b-12d3-a456-426614174000"
              "&user_email=a%2Bb%40mail.test");
    EXPECT_EQ(s(QUrlQuery(withMail).queryItemValue(QStringLiteral("user_email"), QUrl::FullyDecoded)),
              "a+b@mail.test");
}

TEST(AccountRules, SupportChatNavigation)
{
    const QString host = QStringLiteral("chat.example.test");
    struct Case { const char *url; ChatNavigation what; };
    const Case cases[] = {
        {"https://chat.example.test/chat/embed/?website_id=x", ChatNavigation::load},
        {"https://CHAT.example.test/other", ChatNavigation::load},
        {"https://chat.example.test:443/x", ChatNavigation::load},
        {"http://chat.example.test/x", ChatNavigation::openInBrowser},
        {"https://chat.example.test:8443/x", ChatNavigation::openInBrowser},
        {"https://user@chat.example.test/x", ChatNavigation::openInBrowser},
        {"https://chat.example.test.evil.test/x", ChatNavigation::openInBrowser},
        {"https://other.test/page", ChatNavigation::openInBrowser},
        {"http://other.test/page", ChatNavigation::openInBrowser},
        {"file:///etc/passwd", ChatNavigation::refuse},
        {"file://chat.example.test/x", ChatNavigation::refuse},
        {"qrc:/Quorvel/x.qml", ChatNavigation::refuse},
        {"javascript:alert(1)", ChatNavigation::refuse},
        {"data:text/html,hi", ChatNavigation::refuse},
        {"about:blank", ChatNavigation::refuse},
        {"/etc/passwd", ChatNavigation::refuse},
        {"", ChatNavigation::refuse},
    };
    for (const Case &c : cases)
        EXPECT_EQ(chatNavigation(QUrl(QString::fromUtf8(c.url)), host), c.what) << c.url;
}

TEST(AccountRules, SupportChatOutsideRequests)
{
    struct Case { const char *url; ChatNavigation what; };
    const Case cases[] = {
        {"https://chat.example.test/chat/embed/", ChatNavigation::openInBrowser},
        {"https://other.test/file.pdf", ChatNavigation::openInBrowser},
        {"http://other.test/page", ChatNavigation::openInBrowser},
        {"file:///home/user/.ssh/id_rsa", ChatNavigation::refuse},
        {"blob:https://chat.example.test/1234", ChatNavigation::refuse},
        {"data:text/plain,hi", ChatNavigation::refuse},
        {"javascript:alert(1)", ChatNavigation::refuse},
        {"", ChatNavigation::refuse},
    };
    for (const Case &c : cases)
        EXPECT_EQ(chatOutsideRequest(QUrl(QString::fromUtf8(c.url))), c.what) << c.url;
}

TEST(AccountRules, SupportChatRefusesEveryBrowserRight)
{
    // The web view's numbering: microphone, camera, both, location, screen, screen with
    // sound, notifications; then numbers it does not have yet.
    const int features[] = {0, 1, 2, 3, 4, 5, 6, 7, 64, -1};
    for (int feature : features)
        EXPECT_FALSE(chatGrantsFeature(feature)) << feature;
}

TEST(AccountRules, SupportChatDataFolder)
{
    struct Case { const char *localAppData; const char *cache; const char *folder; };
    const Case cases[] = {
        {"C:/Users/a/AppData/Local", "/home/a/.cache/quorvel", "C:/Users/a/AppData/Local/QuorvelCrisp"},
        {"/data/local/", "/home/a/.cache/quorvel", "/data/local/QuorvelCrisp"},
        {"", "/home/a/.cache/quorvel", "/home/a/.cache/quorvel/QuorvelCrisp"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(s(supportChatDataFolder(QString::fromUtf8(c.localAppData), QString::fromUtf8(c.cache))), c.folder)
            << c.localAppData;
    }
}

TEST(AccountRules, InviteSelectionAndTransfer)
{
    const QStringList two = {QStringLiteral("AAA"), QStringLiteral("BBB")};
    struct Case { const char *name; QStringList codes; std::optional<QString> selected; std::optional<QString> kept; };
    const Case cases[] = {
        {"first load picks the first", two, std::nullopt, QStringLiteral("AAA")},
        {"a listed choice stays", two, QStringLiteral("BBB"), QStringLiteral("BBB")},
        {"a vanished choice falls back", two, QStringLiteral("CCC"), QStringLiteral("AAA")},
        {"no codes, nothing chosen", {}, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(selectedCodeAfterLoad(c.codes, c.selected), c.kept) << c.name;

    EXPECT_FALSE(canTransfer(0, false));
    EXPECT_FALSE(canTransfer(-5, false));
    EXPECT_TRUE(canTransfer(1, false));
    EXPECT_FALSE(canTransfer(1, true));
    EXPECT_EQ(s(transferPrompt(1)), "将 ¥ 0.01 划转到余额，用于购买套餐或抵扣订单。");
}

TEST(AccountRules, TicketSubmitChecks)
{
    struct Case { const char *title; const char *description; const char *error; };
    const Case cases[] = {
        {"   ", "", "请输入工单标题"},
        {"", "text", "请输入工单标题"},
        {"标题", " \n\t", "请输入问题描述"},
        {" 标题 ", "内容", ""},
    };
    for (const Case &c : cases) {
        const auto error = ticketSubmitError(QString::fromUtf8(c.title), QString::fromUtf8(c.description));
        EXPECT_EQ(error.value_or(QString()).toStdString(), c.error) << c.title << "/" << c.description;
    }
}
