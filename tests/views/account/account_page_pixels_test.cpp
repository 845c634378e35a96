// The invitations, tickets and announcements pages over the fake panel on a real X
// server, at 1280 and 400 px wide, light and dark, text scale 0.8 and 1.4, saved as
// PNG next to the test: the page's surface, cards inside the window's margins in
// their surface colour, the selected tab's underline, the user's bubble at the right
// in the primary container, the composer at the bottom, and every text inside its box
// without being cut. A program of its own: each scene talks to the panel.
#include "fake_panel_process.h"
#include "qml_plugins.h"
#include "pixel_scene.h"

#include "views/account/account_rows.h"

#include "widgets/theme.h"

#include <QEventLoop>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace quorvel::testing::pixels;

namespace {

/// Every text item below `item` whose text is not empty.
void shownTextsOf(QQuickItem *item, QList<QQuickItem *> &out)
{
    for (QQuickItem *child : item->childItems()) {
        if (child->isVisible() && child->property("text").isValid() && !child->property("text").toString().isEmpty()
            && child->inherits("QQuickText"))
            out << child;
        shownTextsOf(child, out);
    }
}

} // namespace

namespace {

/// Texts below `item` that are shown: each inside `box`, none cut.
void expectTextsFit(QQuickItem *item, QQuickItem *box, const std::string &what)
{
    QList<QQuickItem *> texts;
    shownTextsOf(item, texts);
    const QRectF outer = box->mapRectToScene(QRectF(0, 0, box->width(), box->height()));
    for (QQuickItem *text : texts) {
        const QRectF t = text->mapRectToScene(QRectF(0, 0, text->width(), text->height()));
        const std::string label = what + ": " + text->property("text").toString().toStdString();
        EXPECT_GE(t.left(), outer.left() - 0.5) << label;
        EXPECT_LE(t.left() + std::min(text->property("contentWidth").toDouble(), t.width()), outer.right() + 0.5) << label;
        EXPECT_LE(text->property("contentWidth").toDouble(), t.width() + 0.5) << label;
    }
}

// The pages over the fake panel on 127.0.0.1, one panel for the suite.
class AccountPagePixels : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        panel = new FakePanelProcess;
        ASSERT_TRUE(panel->start());
        panel->setMirror(1, QStringLiteral("%1 | %2").arg(panel->node("a"), panel->node("b")).toUtf8());
    }
    static void TearDownTestSuite()
    {
        delete panel;
        panel = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(panel && dir.isValid());
        store = quorvel::common::SettingsStore::open(dir.filePath(QStringLiteral("settings.json")));
        ASSERT_TRUE(store);
        quorvel::panel::QuorvelServiceConfig config;
        config.store = &*store;
        config.mirrorUrls = {panel->url(QStringLiteral("/mirror1/ovcache.txt")),
                             panel->url(QStringLiteral("/mirror2/ovcache.txt"))};
        config.listKey = "pelmoraste.net47";
        service = std::make_unique<quorvel::panel::QuorvelAuthService>(config);
        service->sessionNotifier.setValue(session());
        quorvel::account::AccountDeps deps;
        deps.service = service.get();
        deps.settings = &*store;
        deps.website = QStringLiteral("https://site.example.test/");
        quorvel::account::installAccountDeps(deps);
    }
    void TearDown() override { quorvel::account::installAccountDeps(std::nullopt); }
    static quorvel::panel::QuorvelSession session()
    {
        return {QStringLiteral("demo@example.com"), QStringLiteral("Bearer demo-auth-token")};
    }
    /// Loads a page of the scene and waits until `ready` names an item that is shown.
    void show(PixelScene &r, const Look &look, const QVariantMap &props, const char *ready)
    {
        ASSERT_TRUE(r.load(QUrl::fromLocalFile(QStringLiteral(QUORVEL_PIXEL_SCENE)), look, props));
        QQuickItem *item = nullptr;
        for (int i = 0; i < 200 && !((item = findItem(r.root(), QString::fromLatin1(ready))) && item->isVisible()
                                     && item->width() > 0); ++i) {
            QEventLoop wait;
            QTimer::singleShot(25, &wait, &QEventLoop::quit);
            wait.exec();
        }
        ASSERT_TRUE(item && item->isVisible()) << ready;
    }

    static inline FakePanelProcess *panel = nullptr;
    QTemporaryDir dir;
    std::optional<quorvel::common::SettingsStore> store;
    std::unique_ptr<quorvel::panel::QuorvelAuthService> service;
};

template<typename Check>
void forEachLook(const char *stem, Check check)
{
    for (const int width : {1280, 400}) {
        for (const bool dark : {false, true}) {
            for (const double scale : {0.8, 1.4}) {
                const Look look{width, 800, dark, scale};
                const QString name = QStringLiteral("%1-%2-%3-%4").arg(QLatin1String(stem)).arg(width).arg(look.scheme()).arg(scale);
                SCOPED_TRACE(name.toStdString());
                check(look, name);
            }
        }
    }
}

} // namespace

TEST_F(AccountPagePixels, InvitationsTabs)
{
    forEachLook("invite", [&](const Look &look, const QString &name) {
        for (const int tab : {0, 1, 2}) {
            const QString shot = name + QStringLiteral("-tab%1").arg(tab);
            const std::string what = shot.toStdString();
            PixelScene r(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
            show(r, look, {{"page", "invite"}, {"tab", tab}}, "inviteBody");
            r.grab(shot, 400);
            const auto *scheme = r.theme()->scheme();
            // The page's surface beside the column (at 400 px, the 16-px margin).
            expectNear(r.at(6, 780), scheme->surface(), what + " page");
            QQuickItem *tabItem = r.find(QStringLiteral("inviteTab_%1").arg(tab).toLatin1().constData());
            ASSERT_NE(tabItem, nullptr);
            const QRectF tabBox = tabItem->mapRectToScene(QRectF(0, 0, tabItem->width(), tabItem->height()));
            // The column: centred, at most 520 wide, inside the window.
            QQuickItem *bar = tabItem->parentItem()->parentItem();
            const QRectF barBox = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height()));
            EXPECT_LE(barBox.width(), 520.5) << what;
            EXPECT_NEAR(barBox.left(), look.width - barBox.right(), 1) << what;
            EXPECT_NEAR(barBox.height(), 58, 0.5) << what;
            // The selected tab's 3-px underline in the primary colour.
            expectNear(r.at(tabItem, {tabItem->width() / 2, tabItem->height() - 1.5}), scheme->primary(), what + " underline");
            EXPECT_GT(tabBox.width(), 0);
            expectTextsFit(bar, bar, what + " tabs");
            if (tab == 0) {
                QQuickItem *card = r.find("statCard_4");
                ASSERT_NE(card, nullptr);
                expectNear(r.at(card, {card->width() / 2, 4}), scheme->surfaceContainerLow(), what + " stat card");
                expectTextsFit(card, card, what + " stat card");
                // Nothing to transfer: the button is in the disabled grey, not the primary colour.
                QQuickItem *transfer = r.find("transferButton");
                ASSERT_NE(transfer, nullptr);
                EXPECT_GT(distance(r.at(transfer, {transfer->width() / 2, 3}), scheme->primary()), 60) << what;
            } else if (tab == 1) {
                QQuickItem *chips = r.find("codeChips");
                ASSERT_NE(chips, nullptr);
                QQuickItem *link = r.find("linkText");
                ASSERT_NE(link, nullptr);
                const QRectF l = link->mapRectToScene(QRectF(0, 0, link->width(), link->height()));
                EXPECT_LE(l.right(), barBox.right()) << what;
                QQuickItem *create = r.find("createCodeButton");
                ASSERT_NE(create, nullptr);
                expectNear(r.at(create, {create->width() / 2, 3}), scheme->primary(), what + " create button");
            } else {
                QQuickItem *row = r.find("recordRow_0");
                ASSERT_NE(row, nullptr);
                expectTextsFit(row, row, what + " record");
                QQuickItem *header = r.find("recordsHeader");
                ASSERT_NE(header, nullptr);
                expectTextsFit(header, header, what + " header");
            }
        }
    });
}

TEST_F(AccountPagePixels, TicketsListAndConversation)
{
    forEachLook("tickets", [&](const Look &look, const QString &name) {
        const std::string what = name.toStdString();
        {
            PixelScene r(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
            show(r, look, {{"page", "tickets"}}, "ticketCard_7");
            r.grab(name, 400);
            const auto *scheme = r.theme()->scheme();
            QQuickItem *card = r.find("ticketCard_7");
            ASSERT_NE(card, nullptr);
            const QRectF box = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
            EXPECT_NEAR(box.left(), 16, 0.5) << what;
            EXPECT_NEAR(box.right(), look.width - 16, 0.5) << what;
            expectNear(r.at(card, {card->width() / 2, 3}), scheme->surfaceContainerLow(), what + " card");
            expectTextsFit(card, card, what + " card");
            // "已回复" in the primary colour: the pill's tint is the primary at 12 %.
            QQuickItem *pill = findItem(card, QStringLiteral("ticketState"));
            ASSERT_NE(pill, nullptr);
            EXPECT_LT(distance(r.at(pill, {3, pill->height() / 2}), scheme->primary()), distance(scheme->surfaceContainerLow(), scheme->primary()))
                << what;
            QQuickItem *fab = r.find("newTicketFab");
            ASSERT_NE(fab, nullptr);
            const QRectF f = fab->mapRectToScene(QRectF(0, 0, fab->width(), fab->height()));
            EXPECT_LE(f.right(), look.width) << what;
            EXPECT_LE(f.bottom(), 800) << what;
        }
        {
            PixelScene r(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
            show(r, look, {{"page", "ticket"}, {"session", QVariant::fromValue(session())}}, "message_1");
            const QString shot = QString(name).replace(QStringLiteral("tickets-"), QStringLiteral("ticket-"));
            r.grab(shot, 400);
            const auto *scheme = r.theme()->scheme();
            // The panel's conversation: the service's answer first, then the user's message.
            QQuickItem *mine = findItem(r.find("message_1"), QStringLiteral("bubble"));
            ASSERT_NE(mine, nullptr);
            const QRectF m = mine->mapRectToScene(QRectF(0, 0, mine->width(), mine->height()));
            // The user's bubble at the right in the primary container, at most 520 wide.
            EXPECT_NEAR(m.right(), look.width - 16, 0.5) << what;
            EXPECT_LE(m.width(), 520.5) << what;
            expectNear(r.at(mine, {mine->width() / 2, 3}), scheme->primaryContainer(), what + " my bubble");
            QQuickItem *theirs = findItem(r.root(), QStringLiteral("message_0"));
            if (theirs) {
                QQuickItem *b = findItem(theirs, QStringLiteral("bubble"));
                ASSERT_NE(b, nullptr);
                EXPECT_NEAR(b->mapRectToScene(QRectF(0, 0, 1, 1)).left(), 16, 0.5) << what;
                expectNear(r.at(b, {b->width() / 2, 3}), scheme->surfaceContainerHigh(), what + " their bubble");
            }
            QQuickItem *header = r.find("detailHeader");
            ASSERT_NE(header, nullptr);
            expectTextsFit(header, header, what + " header");
            QQuickItem *composer = r.find("replyComposer");
            ASSERT_NE(composer, nullptr);
            const QRectF c = composer->mapRectToScene(QRectF(0, 0, composer->width(), composer->height()));
            EXPECT_NEAR(c.bottom(), 800, 0.5) << what;
            QQuickItem *send = r.find("sendReply");
            ASSERT_NE(send, nullptr);
            EXPECT_LE(send->mapRectToScene(QRectF(0, 0, send->width(), 1)).right(), look.width) << what;
            expectNear(r.at(send, {send->width() / 2, 3}), scheme->primary(), what + " send");
        }
    });
}

TEST_F(AccountPagePixels, Announcements)
{
    forEachLook("notices", [&](const Look &look, const QString &name) {
        const std::string what = name.toStdString();
        PixelScene r(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
        show(r, look, {{"page", "notices"}}, "noticeCard_0");
        r.grab(name, 400);
        const auto *scheme = r.theme()->scheme();
        for (const char *cardName : {"noticeCard_0", "noticeCard_1"}) {
            QQuickItem *card = r.find(cardName);
            ASSERT_NE(card, nullptr);
            const QRectF box = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
            EXPECT_NEAR(box.left(), 16, 0.5) << what;
            EXPECT_NEAR(box.right(), look.width - 16, 0.5) << what;
            expectNear(r.at(card, {card->width() / 2, 3}), scheme->surfaceContainerLow(), what + " card");
            expectTextsFit(card, card, what + " " + cardName);
        }
    });
}
