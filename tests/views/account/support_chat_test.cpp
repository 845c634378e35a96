// The support chat window's gate without a web engine: which requests load,
// which go to the browser (and only from the page itself), which are dropped,
// which browser rights the page gets; and a window that cannot keep its data opens nothing.
#include "views/account/account_rows.h"
#include "views/account/support_chat.h"

#include <QFile>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel::account;

namespace {

class SupportChatGateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AccountDeps deps;
        deps.openUrl = [this](const QUrl &u) { browsed << u.toString(); };
        installAccountDeps(deps);
        gate.setChatHost(QStringLiteral("chat.example.test"));
    }
    void TearDown() override { installAccountDeps(std::nullopt); }

    SupportChatGate gate;
    QStringList browsed;
};

} // namespace

TEST_F(SupportChatGateTest, NavigationLoadsBrowsesOrDrops)
{
    struct Case { const char *url; bool mainFrame; bool loads; bool browses; };
    const Case cases[] = {
        {"https://chat.example.test/chat/embed/?website_id=x", true, true, false},
        {"https://chat.example.test/widget", false, true, false},
        {"https://other.test/help", true, false, true},
        {"http://chat.example.test/x", true, false, true},
        // Content embedded by the page never opens the browser on its own.
        {"https://ads.other.test/frame", false, false, false},
        {"file:///etc/passwd", true, false, false},
        {"file:///etc/passwd", false, false, false},
        {"javascript:alert(1)", true, false, false},
        {"data:text/html,<p>x</p>", true, false, false},
    };
    for (const Case &c : cases) {
        browsed.clear();
        EXPECT_EQ(gate.admit(QUrl(QString::fromUtf8(c.url)), c.mainFrame), c.loads) << c.url;
        EXPECT_EQ(browsed.size(), c.browses ? 1 : 0) << c.url;
    }
}

TEST_F(SupportChatGateTest, NewWindowsAndDownloadsLeaveForTheBrowser)
{
    gate.openOutside(QUrl(QStringLiteral("https://chat.example.test/transcript")));
    gate.openOutside(QUrl(QStringLiteral("https://files.other.test/a.png")));
    gate.openOutside(QUrl(QStringLiteral("file:///etc/passwd")));
    gate.openOutside(QUrl(QStringLiteral("blob:https://chat.example.test/1")));
    EXPECT_EQ(browsed, QStringList({QStringLiteral("https://chat.example.test/transcript"),
                                    QStringLiteral("https://files.other.test/a.png")}));
}

TEST_F(SupportChatGateTest, BrowserRightsAreRefusedWithoutOpeningAnything)
{
    for (int feature = 0; feature <= 7; ++feature)
        EXPECT_FALSE(gate.grants(feature)) << feature;
    EXPECT_TRUE(browsed.isEmpty());
}

TEST(SupportChatWindow, FolderThatCannotBeMadeOpensNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile blocker(dir.filePath(QStringLiteral("taken")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QQmlEngine engine;
    const QUrl url(QStringLiteral("https://chat.example.test/chat/embed/?website_id=x"));
    for (const QString &folder : {QString(), dir.filePath(QStringLiteral("taken/QuorvelCrisp"))}) {
        EXPECT_THROW((void)openSupportChatWindow(engine, url, QStringLiteral("chat.example.test"), folder),
                     std::exception)
            << folder.toStdString();
    }
    EXPECT_TRUE(QGuiApplication::topLevelWindows().isEmpty());
}
