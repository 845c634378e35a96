// The account pages' states against the fake panel: what the invitations,
// tickets and announcements pages show after a load, their busy flags and
// toasts, a refused call ("status": "fail") shown as its friendly text, an
// attached image uploaded under its own name, and logout emptying every page.
#include "panel_service_fixture.h"

#include "views/account/account_rows.h"
#include "views/account/account_store.h"
#include "views/account/announcement_rules.h"
#include "views/account/announcements_state.h"
#include "views/account/invite_state.h"
#include "views/account/tickets_state.h"

#include <QSignalSpy>
#include <QTest>

using namespace quorvel::account;

namespace {

class AccountPagesTest : public QuorvelServiceTest
{
protected:
    void SetUp() override
    {
        QuorvelServiceTest::SetUp();
        panel->setMirror(1, QStringLiteral("%1 | %2").arg(panel->node("a"), panel->node("b")).toUtf8());
        QuorvelServiceConfig c = config();
        c.imageHostBaseUrl = panel->node("img");
        c.imageHostKey = "test-image-key";
        service = std::make_unique<QuorvelAuthService>(c);
        service->sessionNotifier.setValue(demoSession());
        AccountDeps deps;
        deps.service = service.get();
        deps.settings = &*store;
        deps.toast = [this](const QString &t) { toasts << t; };
        deps.copyText = [this](const QString &t) { copied << t; };
        deps.openUrl = [this](const QUrl &u) { opened << u.toString(); };
        deps.pickImage = [this]() -> QCoro::Task<std::optional<quorvel::common::PickedFile>> { co_return picked; };
        deps.website = QStringLiteral("https://site.example.test/");
        installAccountDeps(deps);
    }
    void TearDown() override
    {
        installAccountDeps(std::nullopt);
        if (service)
            settle(*service);
        service.reset();
        QuorvelServiceTest::TearDown();
    }
    QVariant wrappedSession() const { return QVariant::fromValue(demoSession()); }

    std::unique_ptr<QuorvelAuthService> service;
    QStringList toasts, copied, opened;
    std::optional<quorvel::common::PickedFile> picked;
};

} // namespace

TEST_F(AccountPagesTest, InvitationsPageShowsStatisticsCodesAndRecords)
{
    InviteViewState invite;
    waitForTask(invite.refreshTask());
    ASSERT_EQ(invite.status().toStdString(), "ready") << invite.errorText().toStdString();
    EXPECT_EQ(invite.registeredText().toStdString(), "3");
    EXPECT_EQ(invite.rateText().toStdString(), "0%");
    EXPECT_EQ(invite.balanceText().toStdString(), "¥ 12.50");
    EXPECT_EQ(invite.availableText().toStdString(), "¥ 0.00");
    // Nothing available: the transfer neither offers itself nor calls the panel.
    EXPECT_FALSE(invite.canTransfer());
    waitForTask(invite.transferTask());
    EXPECT_TRUE(panel->requests("/api/v1/user/transfer").empty());

    ASSERT_FALSE(invite.codes().isEmpty());
    EXPECT_EQ(invite.selectedCode(), invite.codes().first());
    EXPECT_EQ(invite.link(), QStringLiteral("https://site.example.test/#/register?code=") + invite.codes().first());
    EXPECT_EQ(invite.records()->count(), 2);
    EXPECT_EQ(invite.records()->index(0).data(CommissionModel::TradeNoRole).toString().toStdString(), "T1");

    invite.copy(invite.link());
    EXPECT_EQ(copied, QStringList{invite.link()});
    EXPECT_EQ(toasts.last().toStdString(), "已复制");

    // A new code: the panel is asked, the page reloads and the selection stays.
    invite.setTab(1);
    waitForTask(invite.createCodeTask());
    EXPECT_FALSE(invite.creating());
    EXPECT_EQ(panel->requests("/api/v1/user/invite/save").size(), 1u);
    EXPECT_EQ(toasts.last().toStdString(), "邀请码已生成");
    waitForTask(invite.refreshTask());
    EXPECT_EQ(invite.tab(), 1);
    EXPECT_EQ(invite.selectedCode(), invite.codes().first());
}

TEST_F(AccountPagesTest, RefusedCallsBecomeErrorViewsOrToasts)
{
    struct Case { const char *fault; std::function<QString()> run; };
    InviteViewState invite;
    TicketsViewState tickets;
    AnnouncementsViewState notices;
    const Case cases[] = {
        {"a:/api/v1/user/invite/fetch=fail", [&] { waitForTask(invite.refreshTask()); return invite.errorText(); }},
        // Either call of the invitations load fails it.
        {"a:/api/v1/user/invite/details=fail", [&] { waitForTask(invite.refreshTask()); return invite.errorText(); }},
        {"a:/api/v1/user/ticket/fetch=fail", [&] { waitForTask(tickets.refreshTask()); return tickets.errorText(); }},
        {"a:/api/v1/user/notice/fetch=fail", [&] { waitForTask(notices.refreshTask()); return notices.errorText(); }},
        {"a:/api/v1/user/invite/save=fail", [&] { waitForTask(invite.createCodeTask()); return toasts.last(); }},
    };
    for (const Case &c : cases) {
        panel->setFaults(QString::fromUtf8(c.fault));
        EXPECT_EQ(c.run().toStdString(), "余额不足") << c.fault;
    }
    EXPECT_EQ(invite.status().toStdString(), "error");
    EXPECT_FALSE(invite.creating());
    // A failed list load leaves no list: the floating button is disabled until one succeeds.
    EXPECT_FALSE(tickets.hasList());
    panel->setFaults({});
    waitForTask(tickets.refreshTask());
    EXPECT_TRUE(tickets.hasList());
}

TEST_F(AccountPagesTest, WithoutSessionPagesAskToSignIn)
{
    service->sessionNotifier.setValue(std::nullopt);
    InviteViewState invite;
    TicketsViewState tickets;
    AnnouncementsViewState notices;
    for (AccountPageState *page : std::initializer_list<AccountPageState *>{&invite, &tickets, &notices}) {
        waitForTask(page->refreshTask());
        EXPECT_EQ(page->status().toStdString(), "error");
        EXPECT_EQ(page->errorText().toStdString(), "请先登录");
    }
}

TEST_F(AccountPagesTest, TicketEditorChecksThenCreates)
{
    TicketEditorState editor;
    editor.setSession(wrappedSession());
    struct Case { const char *title, *description, *toast; bool sent; };
    const Case cases[] = {
        {"   ", "", "请输入工单标题", false},
        {"标题", " \n ", "请输入问题描述", false},
        {"  标题  ", "  描述  ", "工单已提交", true},
    };
    for (const Case &c : cases) {
        panel->clearLog();
        QSignalSpy submitted(&editor, &TicketEditorState::submitted);
        waitForTask(editor.submitTask(QString::fromUtf8(c.title), QString::fromUtf8(c.description)));
        EXPECT_EQ(toasts.last().toStdString(), c.toast) << c.title;
        EXPECT_EQ(submitted.count(), c.sent ? 1 : 0) << c.title;
        const auto sent = panel->requests("/api/v1/user/ticket/save");
        ASSERT_EQ(sent.size(), c.sent ? 1u : 0u) << c.title;
        if (c.sent) {
            // Trimmed subject and message, the level chosen (at first "重要").
            const auto body = quorvel::models::Json::parse(sent.front()["body"].get<std::string>());
            EXPECT_EQ(body["subject"], "标题");
            EXPECT_EQ(body["message"], "描述");
            EXPECT_EQ(body["level"], 1);
        }
    }
    EXPECT_FALSE(editor.submitting());
    EXPECT_EQ(editor.level(), 1);
}

TEST_F(AccountPagesTest, AttachingAnImageUploadsItUnderItsOwnName)
{
    TicketEditorState editor;
    struct Case { std::optional<quorvel::common::PickedFile> file; const char *url; const char *toast; };
    const Case cases[] = {
        {quorvel::common::PickedFile{QString(), QStringLiteral("/home/someone/Pictures/thumb.png"), QByteArray("PNG")},
         "https://i.example.com/t.png", "图片已上传"},
        {quorvel::common::PickedFile{QString(), QStringLiteral("/tmp/empty.png"), QByteArray()}, nullptr, "图片内容为空"},
        // A cancelled pick ends silently.
        {std::nullopt, nullptr, nullptr},
    };
    for (const Case &c : cases) {
        picked = c.file;
        toasts.clear();
        QSignalSpy uploaded(&editor, &TicketEditorState::imageUploaded);
        waitForTask(editor.attachImageTask());
        EXPECT_FALSE(editor.uploading());
        ASSERT_EQ(uploaded.count(), c.url ? 1 : 0);
        if (c.url) {
            EXPECT_EQ(uploaded.first().at(0).toString().toStdString(), c.url);
        }
        EXPECT_EQ(toasts, c.toast ? QStringList{QString::fromUtf8(c.toast)} : QStringList{});
    }
}

TEST_F(AccountPagesTest, TicketDetailRepliesAndCloses)
{
    TicketDetailState detail;
    detail.setSession(wrappedSession());
    detail.setTicketId(7);
    waitForTask(detail.refreshTask());
    ASSERT_EQ(detail.status().toStdString(), "ready") << detail.errorText().toStdString();
    EXPECT_EQ(detail.subject().toStdString(), "Slow nodes");
    EXPECT_EQ(detail.stateText().toStdString(), "已回复");
    EXPECT_EQ(detail.levelText().toStdString(), "重要");
    EXPECT_FALSE(detail.closed());
    ASSERT_GE(detail.messages()->count(), 2);
    // The panel marks the user's messages with a true is_me or is_from_user (a 1 does not count).
    EXPECT_FALSE(detail.messages()->index(0).data(MessagesModel::MineRole).toBool());
    EXPECT_TRUE(detail.messages()->index(1).data(MessagesModel::MineRole).toBool());

    struct Case { const char *text; const char *toast; size_t replies; };
    const Case cases[] = {
        {"  ", "请输入回复内容", 0},
        {" 还是很慢 ", "回复已发送", 1},
    };
    for (const Case &c : cases) {
        panel->clearLog();
        QSignalSpy replied(&detail, &TicketDetailState::replied);
        waitForTask(detail.replyTask(QString::fromUtf8(c.text)));
        EXPECT_EQ(toasts.last().toStdString(), c.toast);
        EXPECT_EQ(panel->requests("/api/v1/user/ticket/reply").size(), c.replies);
        EXPECT_EQ(size_t(replied.count()), c.replies);
    }
    EXPECT_FALSE(detail.replying());

    QSignalSpy asked(&detail, &TicketDetailState::closeRequested);
    detail.requestClose();
    EXPECT_EQ(asked.count(), 1);
    panel->setFaults(QStringLiteral("a:/api/v1/user/ticket/close=fail"));
    waitForTask(detail.closeTask());
    EXPECT_EQ(toasts.last().toStdString(), "余额不足");
    panel->setFaults({});
    waitForTask(detail.closeTask());
    EXPECT_EQ(toasts.last().toStdString(), "工单已关闭");
    EXPECT_FALSE(detail.closing());
    // A closed ticket is read again; that read must end before the page goes away.
    EXPECT_TRUE(QTest::qWaitFor([&] { return detail.status() == QStringLiteral("ready"); }, 10000))
        << detail.status().toStdString();

    // Only web links leave for the browser.
    detail.openLink(QStringLiteral("https://a.example/x"));
    detail.openLink(QStringLiteral("file:///etc/passwd"));
    detail.openLink(QStringLiteral("javascript:alert(1)"));
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://a.example/x")});
}

TEST_F(AccountPagesTest, AnnouncementsPageMarksWhatItLoadedAsRead)
{
    ASSERT_TRUE(storeText(*store, kReadSignatureKey, QStringLiteral("old")));
    AnnouncementsViewState page;
    waitForTask(page.refreshTask());
    ASSERT_EQ(page.status().toStdString(), "ready") << page.errorText().toStdString();
    const auto notices = waitForTask(service->fetchNotices(demoSession()));
    EXPECT_EQ(page.notices()->count(), notices.size());
    const QString signature = announcementSignature(notices);
    EXPECT_FALSE(signature.isEmpty());
    EXPECT_EQ(storedText(*store, kReadSignatureKey), signature);
    EXPECT_FALSE(hasUnread(signature, storedText(*store, kReadSignatureKey)));
}

TEST_F(AccountPagesTest, LogoutEmptiesEveryPage)
{
    InviteViewState invite;
    TicketsViewState tickets;
    AnnouncementsViewState notices;
    TicketDetailState detail;
    detail.setSession(wrappedSession());
    detail.setTicketId(7);
    for (AccountPageState *page : std::initializer_list<AccountPageState *>{&invite, &tickets, &notices, &detail}) {
        waitForTask(page->refreshTask());
        ASSERT_EQ(page->status().toStdString(), "ready") << page->errorText().toStdString();
    }
    ASSERT_FALSE(invite.codes().isEmpty());
    ASSERT_GT(tickets.tickets()->count(), 0);
    ASSERT_GT(notices.notices()->count(), 0);
    ASSERT_GT(detail.messages()->count(), 0);

    // A load still under way when the session ends must not fill the page again.
    auto pending = tickets.refreshTask();
    waitForTask(service->logout());
    waitForTask(std::move(pending));

    EXPECT_FALSE(service->sessionNotifier.value());
    for (AccountPageState *page : std::initializer_list<AccountPageState *>{&invite, &tickets, &notices, &detail}) {
        EXPECT_EQ(page->status().toStdString(), "error");
        EXPECT_EQ(page->errorText().toStdString(), "请先登录");
    }
    EXPECT_TRUE(invite.codes().isEmpty());
    EXPECT_TRUE(invite.link().isEmpty());
    EXPECT_TRUE(invite.balanceText().isEmpty());
    EXPECT_EQ(invite.records()->count(), 0);
    EXPECT_EQ(tickets.tickets()->count(), 0);
    EXPECT_FALSE(tickets.hasList());
    EXPECT_EQ(notices.notices()->count(), 0);
    EXPECT_EQ(detail.messages()->count(), 0);
    EXPECT_FALSE(detail.hasDetail());
}
