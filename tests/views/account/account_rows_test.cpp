// The provider's rows against the fake panel: the account title and summary
// following the session, the refresh, the check-in (once a day, per e-mail),
// the support chat's address and logout, and no log line carrying the e-mail.
#include "panel_service_fixture.h"

#include "common/common_print.h"
#include "views/account/account_rows.h"

#include <QSignalSpy>

using namespace quorvel::account;

namespace {

class AccountRowsTest : public QuorvelServiceTest
{
protected:
    void SetUp() override
    {
        QuorvelServiceTest::SetUp();
        panel->setMirror(1, QStringLiteral("%1 | %2").arg(panel->node("a"), panel->node("b")).toUtf8());
    }
    void TearDown() override { installAccountDeps(std::nullopt); }
    void install(QuorvelAuthService &service)
    {
        AccountDeps deps;
        deps.service = &service;
        deps.settings = &*store;
        deps.toast = [this](const QString &t) { toasts << t; };
        deps.openChat = [this](const QUrl &u) { opened << u; };
        deps.updateProfile = [this](QuorvelSubscription) -> QCoro::Task<> {
            ++profileUpdates;
            co_return;
        };
        deps.today = [] { return QDate(2026, 3, 5); };
        deps.chatHost = QStringLiteral("chat.example.test");
        deps.chatWorkspaceId = QStringLiteral("123e4567-e89b-12d3-a456-426614174000");
        installAccountDeps(deps);
    }
    QuorvelServiceConfig rowsConfig(const char *giftCode = " GIFT-OK ")
    {
        QuorvelServiceConfig c = config();
        c.giftCardCode = giftCode;
        return c;
    }

    QStringList toasts;
    QList<QUrl> opened;
    int profileUpdates = 0;
};

} // namespace

TEST_F(AccountRowsTest, AccountFollowsSessionAndLogout)
{
    QuorvelAuthService service(rowsConfig());
    install(service);
    AccountRowsState rows;
    QSignalSpy changed(&rows, &AccountRowsState::accountChanged);
    EXPECT_EQ(rows.accountTitle().toStdString(), "未登录");

    waitForTask(rows.refreshSubscriptionTask());
    EXPECT_EQ(toasts, QStringList{QStringLiteral("请先登录")});
    EXPECT_FALSE(rows.refreshing());

    (void)waitForTask(service.login(QStringLiteral("demo@example.com"), QStringLiteral("demo-password")));
    EXPECT_EQ(rows.accountTitle().toStdString(), "demo@example.com");
    EXPECT_EQ(rows.subscriptionText().toStdString(), "正在同步订阅信息");
    waitForTask(rows.refreshSubscriptionTask());
    settle(service);
    EXPECT_EQ(toasts.last().toStdString(), "套餐信息已刷新");
    EXPECT_NE(rows.subscriptionText().toStdString(), "正在同步订阅信息");
    EXPECT_GE(changed.count(), 2);

    waitForTask(rows.logoutTask());
    EXPECT_EQ(toasts.last().toStdString(), "已退出登录");
    EXPECT_EQ(rows.accountTitle().toStdString(), "未登录");
    EXPECT_EQ(rows.subscriptionText().toStdString(), "正在同步订阅信息");
    EXPECT_FALSE(service.sessionNotifier.value());
}

TEST_F(AccountRowsTest, CheckinOncePerDayAndEmail)
{
    QuorvelAuthService service(rowsConfig());
    install(service);
    (void)waitForTask(service.login(QStringLiteral("demo@example.com"), QStringLiteral("demo-password")));
    AccountRowsState rows;
    waitForTask(rows.loadCheckinState());
    EXPECT_FALSE(rows.checkedToday());

    QSignalSpy done(&rows, &AccountRowsState::checkedIn);
    waitForTask(rows.checkinTask());
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(done.at(0).at(0).toString().toStdString(), "每日签到");
    EXPECT_EQ(done.at(0).at(1).toStringList(), QStringList{QStringLiteral("余额 +¥ 1.00")});
    EXPECT_TRUE(rows.checkedToday());
    EXPECT_FALSE(rows.checkinBusy());
    EXPECT_EQ(profileUpdates, 1);
    EXPECT_EQ(store->get("quorvel_daily_checkin_last_date_demo@example.com"), Json("2026-03-05"));

    // A second tap the same day asks nothing of the panel.
    panel->clearLog();
    waitForTask(rows.checkinTask());
    EXPECT_EQ(toasts.last().toStdString(), "今日已签到");
    EXPECT_TRUE(panel->requests("/api/v1/user/gift-card/redeem").empty());
    EXPECT_EQ(done.count(), 1);

    // A new set of rows reads the stored day.
    AccountRowsState again;
    waitForTask(again.loadCheckinState());
    EXPECT_TRUE(again.checkedToday());
}

TEST_F(AccountRowsTest, RefusedCheckinIsToasted)
{
    QuorvelAuthService service(rowsConfig("WRONG"));
    install(service);
    AccountRowsState rows;
    waitForTask(rows.checkinTask());
    EXPECT_EQ(toasts, QStringList{QStringLiteral("请先登录")});

    (void)waitForTask(service.login(QStringLiteral("demo@example.com"), QStringLiteral("demo-password")));
    waitForTask(rows.checkinTask());
    EXPECT_EQ(toasts.last().toStdString(), "兑换码无效"); // status "fail"
    EXPECT_FALSE(rows.checkedToday());
    EXPECT_FALSE(store->get("quorvel_daily_checkin_last_date_demo@example.com"));
}

TEST_F(AccountRowsTest, SupportChatAddress)
{
    QuorvelAuthService service(rowsConfig());
    install(service);
    AccountRowsState rows;
    waitForTask(rows.openSupportTask());
    (void)waitForTask(service.login(QStringLiteral("demo@example.com"), QStringLiteral("demo-password")));
    waitForTask(rows.openSupportTask());
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].toString(QUrl::FullyEncoded).toStdString(),
              "https://chat.example.test/chat/embed/?website_id=123e4567-e89b-12d3-a456-426614174000");
    EXPECT_EQ(opened[1].toString(QUrl::FullyEncoded).toStdString(),
              "https://chat.example.test/chat/embed/?website_id=123e4567-e89b-12d3-a456-426614174000"
              "&user_email=demo%40example.com");
    EXPECT_FALSE(rows.opening());

    // A window that cannot be made is reported, and the browser is not tried instead.
    auto deps = *installedAccountDeps();
    deps.openChat = [](const QUrl &) { throw QuorvelServiceError(QStringLiteral("无法创建在线客服的数据目录")); };
    installAccountDeps(deps);
    waitForTask(rows.openSupportTask());
    EXPECT_EQ(opened.size(), 2);
    ASSERT_FALSE(toasts.isEmpty());
    EXPECT_EQ(toasts.constLast().toStdString(), "无法创建在线客服的数据目录");
    EXPECT_FALSE(rows.opening());
}

TEST_F(AccountRowsTest, TheAccountsEmailReachesNoLogLine)
{
    QStringList lines;
    quorvel::common::commonPrint().attach([&lines](quorvel::models::LogLevel, const QString &line) { lines << line; });
    QuorvelAuthService service(rowsConfig());
    install(service);
    AccountRowsState rows;
    // Every row's call, refused and not.
    (void)waitForTask(service.login(QStringLiteral("demo@example.com"), QStringLiteral("demo-password")));
    waitForTask(rows.refreshSubscriptionTask());
    waitForTask(rows.loadCheckinState());
    panel->setFaults(QStringLiteral("a:/api/v1/user/gift-card/redeem=fail"));
    waitForTask(rows.checkinTask());
    panel->setFaults({});
    waitForTask(rows.checkinTask());
    waitForTask(rows.openSupportTask());
    settle(service);
    waitForTask(rows.logoutTask());
    quorvel::common::commonPrint().detach();

    // The sink heard the service's own lines, and the chat got the address with the e-mail.
    EXPECT_FALSE(lines.isEmpty());
    ASSERT_EQ(opened.size(), 1);
    ASSERT_TRUE(opened[0].toString(QUrl::FullyEncoded).contains(QStringLiteral("user_email=")));
    for (const QString &line : lines) {
        EXPECT_FALSE(line.contains(QStringLiteral("demo@example.com"), Qt::CaseInsensitive)) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("demo%40example.com"), Qt::CaseInsensitive)) << line.toStdString();
    }
}
