// The announcements' rules as tables: content cleaning, signatures (what counts
// as a change and what does not), tag selection, summaries, dates, the unread
// dot and which dialog a check opens.
#include "views/account/announcement_rules.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace quorvel::account;
using quorvel::panel::QuorvelNotice;

namespace {
QuorvelNotice noticeOf(const char *title, const char *content, QStringList tags = {},
                       std::optional<QDateTime> date = std::nullopt)
{
    return {QString::fromUtf8(title), QString::fromUtf8(content), date, tags};
}
} // namespace

TEST(AnnouncementRules, CleanContent)
{
    struct Case { const char *content; const char *text; };
    const Case cases[] = {
        {"a<br>b<BR/>c<br />d", "a\nb\nc\nd"},
        {"<p>Hello <b>world</b></p>", "Hello world"},
        {"&amp;lt; &nbsp;&gt;&quot;&#39;", "<  >\"'"},
        {"x\n  ## Title", "x\nTitle"},
        {"x\n* item", "x\n• item"},
        {"a **bold** word   ", "a bold word"},
        {"#nospace", "#nospace"},
        {"x\n    # four blanks", "x\n    # four blanks"},
        {"\n\n  text \n\n", "text"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cleanNoticeContent(QString::fromUtf8(c.content)).toStdString(), c.text) << c.content;
}

TEST(AnnouncementRules, SignatureIgnoresMarkupAndDate)
{
    const QDateTime day1(QDate(2024, 1, 1), QTime(8, 0));
    const QDateTime day2(QDate(2024, 2, 2), QTime(8, 0));
    const auto base = announcementSignature({noticeOf("T", "a word<br>next", {"x"}, day1)});
    EXPECT_EQ(base.toStdString(), "T\na word\nnext\nx");
    EXPECT_EQ(announcementSignature({noticeOf("T", "a <b>word</b><BR/>next", {"x"}, day2)}), base);
    EXPECT_NE(announcementSignature({noticeOf("T2", "a word<br>next", {"x"})}), base);
    EXPECT_NE(announcementSignature({noticeOf("T", "a word<br>next", {" x"})}), base); // tags enter unchanged
    EXPECT_EQ(announcementSignature({}).toStdString(), "");
    EXPECT_EQ(announcementSignature({noticeOf("A", "1"), noticeOf("B", "2", {"p", "q"})}).toStdString(),
              "A\n1\n\n---quorvel-notice---\nB\n2\np,q");
}

TEST(AnnouncementRules, TagsSummariesAndDates)
{
    const QList<QuorvelNotice> notices = {noticeOf("a", "", {" 强制 "}), noticeOf("b", "", {"弹窗"}),
                                          noticeOf("c", "", {"强制", "弹窗"}), noticeOf("d", "", {"强制x"})};
    const auto titles = [](const QList<QuorvelNotice> &list) {
        QStringList t;
        for (const auto &n : list)
            t << n.title;
        return t;
    };
    EXPECT_EQ(titles(noticesWithTag(notices, QStringLiteral("强制"))), QStringList({"a", "c"}));
    EXPECT_EQ(titles(noticesWithTag(notices, QStringLiteral("弹窗"))), QStringList({"b", "c"}));

    const QString long200 = QString(149, QLatin1Char('x')) + QStringLiteral(" ") + QString(50, QLatin1Char('y'));
    EXPECT_EQ(noticeSummary(long200, 150), QString(149, QLatin1Char('x')) + QStringLiteral("..."));
    EXPECT_EQ(noticeSummary(QStringLiteral("a\n\n\nb"), 150).toStdString(), "a\nb");
    EXPECT_EQ(noticeSummary(QStringLiteral("short"), 5).toStdString(), "short");

    EXPECT_EQ(formatNoticeDate(std::nullopt).toStdString(), "");
    // Read as given: a late-evening UTC date stays on its own day.
    EXPECT_EQ(formatNoticeDate(QDateTime(QDate(2024, 3, 5), QTime(23, 30), QTimeZone::utc())).toStdString(),
              "2024-03-05");
}

TEST(AnnouncementRules, UnreadAndPopups)
{
    EXPECT_FALSE(hasUnread(QString(), QString()));
    EXPECT_FALSE(hasUnread(QString(), QStringLiteral("old")));
    EXPECT_TRUE(hasUnread(QStringLiteral("new"), QStringLiteral("old")));
    EXPECT_TRUE(hasUnread(QStringLiteral("new"), QString()));
    EXPECT_FALSE(hasUnread(QStringLiteral("same"), QStringLiteral("same")));

    const QList<QuorvelNotice> both = {noticeOf("m", "1", {"强制"}), noticeOf("p", "2", {"弹窗"})};
    const QString mustSig = announcementSignature({both[0]});
    const QString popSig = announcementSignature({both[1]});
    using Kind = AnnouncementPopup::Kind;
    struct Case { const char *name; QList<QuorvelNotice> notices; QString force, popup; Kind kind; QString sig; };
    const Case cases[] = {
        {"none", {}, {}, {}, Kind::none, {}},
        {"must-read wins", both, {}, {}, Kind::mustRead, mustSig},
        {"pop-up once must-read confirmed", both, mustSig, {}, Kind::popup, popSig},
        {"all seen", both, mustSig, popSig, Kind::none, {}},
        {"untagged", {noticeOf("u", "x")}, {}, {}, Kind::none, {}},
    };
    for (const Case &c : cases) {
        const auto popup = announcementPopup(c.notices, c.force, c.popup);
        EXPECT_EQ(popup.kind, c.kind) << c.name;
        EXPECT_EQ(popup.signature, c.sig) << c.name;
    }
}
