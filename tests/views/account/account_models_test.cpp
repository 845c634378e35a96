// The invitations, ticket conversation and announcements rows under Qt's model
// checker: what each row shows, and that a reload with one changed row touches
// only that row.
#include "views/account/models/commission_model.h"
#include "views/account/models/messages_model.h"
#include "views/account/models/notices_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace quorvel::account;
using namespace quorvel::panel;

namespace {

QVariant modelCell(const QAbstractItemModel &model, int row, int role)
{
    return model.data(model.index(row, 0), role);
}

} // namespace

TEST(CommissionModel, RowsShowTradeNumberMoneyAndDay)
{
    CommissionModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    const QDateTime march5(QDate(2024, 3, 5), QTime(12, 0));
    model.setRecords({
        {QStringLiteral("ABCDEFGHIJKL"), 1500, 150, march5},
        {QStringLiteral("ABCDEFGH"), 1, 0, std::nullopt},
        {std::nullopt, 0, 1, march5},
        // The same record twice is two rows: records have no identity of their own.
        {std::nullopt, 0, 1, march5},
    });
    struct Case { int row; const char *tradeNo, *amount, *commission, *date; };
    const Case cases[] = {
        {0, "ABCD...IJKL", "¥ 15.00", "¥ 1.50", "03-05"},
        {1, "ABCDEFGH", "¥ 0.01", "¥ 0.00", "-"},
        {2, "-", "¥ 0.00", "¥ 0.01", "03-05"},
        {3, "-", "¥ 0.00", "¥ 0.01", "03-05"},
    };
    ASSERT_EQ(model.count(), 4);
    for (const Case &c : cases) {
        EXPECT_EQ(modelCell(model, c.row, CommissionModel::TradeNoRole).toString().toStdString(), c.tradeNo) << c.row;
        EXPECT_EQ(modelCell(model, c.row, CommissionModel::AmountRole).toString().toStdString(), c.amount) << c.row;
        EXPECT_EQ(modelCell(model, c.row, CommissionModel::CommissionRole).toString().toStdString(), c.commission) << c.row;
        EXPECT_EQ(modelCell(model, c.row, CommissionModel::DateRole).toString().toStdString(), c.date) << c.row;
    }

    // A reload where only the second record changed repaints that row alone.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setRecords({
        {QStringLiteral("ABCDEFGHIJKL"), 1500, 150, march5},
        {QStringLiteral("ABCDEFGH"), 200, 0, std::nullopt},
        {std::nullopt, 0, 1, march5},
        {std::nullopt, 0, 1, march5},
    });
    EXPECT_EQ(reset.count(), 0);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).toModelIndex().row(), 1);
    model.setRecords({});
    EXPECT_EQ(model.count(), 0);
}

TEST(MessagesModel, BubblesKnowTheirSideAuthorTimeAndLinks)
{
    MessagesModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    const QDateTime at(QDate(2024, 3, 5), QTime(9, 7));
    model.setMessages({
        {QStringLiteral("见 https://a.example/x 和 https://a.example/x"), true, at},
        {QStringLiteral("请看https://b.example/y。谢谢"), false, std::nullopt},
        {QString(), false, at},
    });
    struct Case { int row; bool mine; const char *author; QString time; QStringList links; };
    const Case cases[] = {
        {0, true, "我", QStringLiteral("2024-03-05 09:07"), {QStringLiteral("https://a.example/x")}},
        {1, false, "客服", QString(), {QStringLiteral("https://b.example/y。谢谢")}},
        {2, false, "客服", QStringLiteral("2024-03-05 09:07"), {}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(modelCell(model, c.row, MessagesModel::MineRole).toBool(), c.mine) << c.row;
        EXPECT_EQ(modelCell(model, c.row, MessagesModel::AuthorRole).toString().toStdString(), c.author) << c.row;
        EXPECT_EQ(modelCell(model, c.row, MessagesModel::TimeTextRole).toString(), c.time) << c.row;
        EXPECT_EQ(modelCell(model, c.row, MessagesModel::LinksRole).toStringList(), c.links) << c.row;
    }
}

TEST(NoticesModel, CardsShowCleanedTextsAndDates)
{
    NoticesModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    const QString long200 = QString(200, QLatin1Char('x'));
    model.setNotices({
        {QStringLiteral("维护"), QStringLiteral("## 标题<br/>**重要** &amp;lt;"), QDateTime(QDate(2024, 1, 2), QTime(3, 4), Qt::UTC), {}},
        {QStringLiteral("长文"), long200, std::nullopt, {QStringLiteral("弹窗")}},
    });
    struct Case { int row; const char *title; const char *date; QString summary; QString content; };
    const Case cases[] = {
        {0, "维护", "2024-01-02", QStringLiteral("标题\n重要 <"), QStringLiteral("标题\n重要 <")},
        {1, "长文", "", QString(96, QLatin1Char('x')) + QStringLiteral("..."), long200},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(modelCell(model, c.row, NoticesModel::TitleRole).toString().toStdString(), c.title) << c.row;
        EXPECT_EQ(modelCell(model, c.row, NoticesModel::DateTextRole).toString().toStdString(), c.date) << c.row;
        EXPECT_EQ(modelCell(model, c.row, NoticesModel::SummaryRole).toString(), c.summary) << c.row;
        EXPECT_EQ(modelCell(model, c.row, NoticesModel::ContentRole).toString(), c.content) << c.row;
    }
}
