// The account pages' flows against the fake panel: tickets and invitations read
// into the pages' rows and texts, a refused call ("status": "fail") shown as its
// friendly text, an image picked from a folder uploaded under its own name, and
// logout clearing the session and the subscription.
#include "panel_service_fixture.h"

#include "panel/api.h"
#include "views/account/account_rules.h"
#include "views/account/models/tickets_model.h"

#include <QAbstractItemModelTester>

using namespace quorvel::account;

namespace {

class AccountFlowsTest : public QuorvelServiceTest
{
protected:
    void SetUp() override
    {
        QuorvelServiceTest::SetUp();
        panel->setMirror(1, QStringLiteral("%1 | %2").arg(panel->node("a"), panel->node("b")).toUtf8());
    }
    QuorvelServiceConfig flowConfig()
    {
        QuorvelServiceConfig c = config();
        c.imageHostBaseUrl = panel->node("img");
        c.imageHostKey = "test-image-key";
        return c;
    }
    template<typename T>
    static QString friendlyFailureOf(QCoro::Task<T> task)
    {
        try {
            (void)waitForTask(std::move(task));
        } catch (...) {
            return quorvelFriendlyError(std::current_exception());
        }
        return QStringLiteral("<no error>");
    }
};

} // namespace

TEST_F(AccountFlowsTest, TicketsBecomeCards)
{
    QuorvelAuthService service(flowConfig());
    TicketsModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    model.setItems(waitForTask(service.fetchTickets(demoSession())));

    struct Case { qint64 id; const char *level; const char *state; bool closed; };
    const Case cases[] = {
        {7, "重要", "已回复", false},
        {8, "紧急", "已关闭", true},
    };
    for (const Case &c : cases) {
        const int row = model.rowOfKey(c.id);
        ASSERT_GE(row, 0) << c.id;
        const QModelIndex index = model.index(row);
        EXPECT_EQ(index.data(TicketsModel::LevelTextRole).toString().toStdString(), c.level) << c.id;
        EXPECT_EQ(index.data(TicketsModel::StateTextRole).toString().toStdString(), c.state) << c.id;
        EXPECT_EQ(index.data(TicketsModel::ClosedRole).toBool(), c.closed) << c.id;
    }
    // Ticket 7 moved last at its update time, shown in local time.
    EXPECT_EQ(model.index(model.rowOfKey(7)).data(TicketsModel::DateTextRole).toString(),
              ticketDateText(QDateTime::fromSecsSinceEpoch(1700003600)));
}

TEST_F(AccountFlowsTest, RefusedCallsShowTheirFriendlyText)
{
    QuorvelAuthService service(flowConfig());
    const QuorvelSession s = demoSession();
    struct Case { const char *fault; std::function<QString()> call; };
    const Case cases[] = {
        {"a:/api/v1/user/ticket/fetch=fail", [&] { return friendlyFailureOf(service.fetchTickets(s)); }},
        {"a:/api/v1/user/ticket/save=fail",
         [&] { return friendlyFailureOf(service.createTicket(s, QStringLiteral("t"), 1, QStringLiteral("m"))); }},
        {"a:/api/v1/user/invite/fetch=fail", [&] { return friendlyFailureOf(service.fetchInviteData(s)); }},
        {"a:/api/v1/user/invite/details=fail", [&] { return friendlyFailureOf(service.fetchCommissionRecords(s)); }},
        {"a:/api/v1/user/invite/save=fail", [&] { return friendlyFailureOf(service.createInviteCode(s)); }},
    };
    for (const Case &c : cases) {
        panel->setFaults(QString::fromUtf8(c.fault));
        EXPECT_EQ(c.call().toStdString(), "余额不足") << c.fault;
    }
    panel->setFaults({});
    EXPECT_EQ(friendlyFailureOf(service.createTicket(s, QStringLiteral("t"), 1, QStringLiteral("m"))).toStdString(),
              "<no error>");
}

TEST_F(AccountFlowsTest, PickedImageIsUploadedUnderItsOwnName)
{
    QuorvelAuthService service(flowConfig());
    // The host answers "thumb.png" with its own URL: a name carrying the folders
    // would get another answer.
    struct Case { const char *picked; const char *url; };
    const Case cases[] = {
        {"/home/someone/Pictures/thumb.png", "https://i.example.com/t.png"},
        {"thumb.png", "https://i.example.com/t.png"},
        {"/home/someone/Pictures/shot.png", "https://i.example.com/d.png"},
    };
    for (const Case &c : cases) {
        const QString name = uploadFileName(QString::fromUtf8(c.picked));
        const QString url = waitForTask(service.uploadImageToImgbb("PNGDATA", name));
        EXPECT_EQ(url.toStdString(), c.url) << c.picked;
        EXPECT_EQ(appendImageUrl(QStringLiteral("描述\n"), url), QStringLiteral("描述\n图片：") + url);
    }
}

TEST_F(AccountFlowsTest, InvitationsAndCommissions)
{
    QuorvelAuthService service(flowConfig());
    const auto invite = waitForTask(service.fetchInviteData(demoSession()));
    ASSERT_FALSE(invite.codes.isEmpty());
    const QString site = QStringLiteral("https://site.example.test/");
    EXPECT_EQ(inviteLink(site, invite.codes.first().code),
              site + QStringLiteral("#/register?code=") + QUrl::toPercentEncoding(invite.codes.first().code));

    const auto records = waitForTask(service.fetchCommissionRecords(demoSession()));
    ASSERT_FALSE(records.isEmpty());
    EXPECT_EQ(shortTradeNo(records.first().tradeNo).toStdString(), "T1");
    EXPECT_EQ(formatMoney(records.first().orderAmountCents).toStdString(), "¥ 15.00");
    EXPECT_EQ(recordDate(records.first().createdAt), recordDate(QDateTime::fromSecsSinceEpoch(1700000000)));
}

TEST_F(AccountFlowsTest, LogoutClearsTheSession)
{
    QuorvelAuthService service(flowConfig());
    (void)waitForTask(service.login(QStringLiteral("demo@example.com"), QStringLiteral("demo-password")));
    ASSERT_TRUE(service.sessionNotifier.value());
    (void)waitForTask(service.getSubscription(*service.sessionNotifier.value()));
    settle(service);
    ASSERT_TRUE(service.subscriptionNotifier.value());

    waitForTask(service.logout());
    EXPECT_FALSE(service.sessionNotifier.value());
    EXPECT_FALSE(service.subscriptionNotifier.value());
    // The account row then reads as signed out.
    EXPECT_EQ(subscriptionText(std::nullopt).toStdString(), "正在同步订阅信息");
}
