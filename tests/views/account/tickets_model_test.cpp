// The tickets list rows under Qt's model checker: the texts each card shows and
// the row-level changes a refresh makes.
#include "views/account/models/tickets_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using quorvel::account::TicketsModel;
using quorvel::panel::QuorvelTicket;

namespace {

QuorvelTicket ticketOf(qint64 id, qint64 level, qint64 status, std::optional<qint64> reply,
                       std::optional<QDateTime> created = std::nullopt, std::optional<QDateTime> updated = std::nullopt)
{
    QuorvelTicket t;
    t.id = id;
    t.subject = QStringLiteral("subject %1").arg(id);
    t.level = level;
    t.status = status;
    t.replyStatus = reply;
    t.createdAt = created;
    t.updatedAt = updated;
    return t;
}

QVariant roleOf(const TicketsModel &model, int row, int role)
{
    return model.data(model.index(row), role);
}

} // namespace

TEST(TicketsModel, CardTexts)
{
    TicketsModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    const QDateTime created(QDate(2024, 3, 5), QTime(9, 7));
    const QDateTime updated(QDate(2024, 3, 6), QTime(18, 30));

    struct Case { QuorvelTicket ticket; const char *level; const char *state; bool closed; const char *date; };
    const Case cases[] = {
        {ticketOf(1, 0, 0, std::nullopt, created, updated), "普通", "待回复", false, "2024-03-06 18:30"},
        {ticketOf(2, 1, 0, 1, created), "重要", "已回复", false, "2024-03-05 09:07"},
        {ticketOf(3, 2, 1, 1), "紧急", "已关闭", true, "未知时间"},
        {ticketOf(4, 5, 1, 0), "普通", "已关闭", true, "未知时间"},
    };
    QList<QuorvelTicket> list;
    for (const Case &c : cases)
        list << c.ticket;
    model.setItems(list);
    ASSERT_EQ(model.rowCount(), int(std::size(cases)));
    for (int row = 0; row < model.rowCount(); ++row) {
        const Case &c = cases[row];
        EXPECT_EQ(roleOf(model, row, TicketsModel::TicketIdRole).toLongLong(), c.ticket.id);
        EXPECT_EQ(roleOf(model, row, TicketsModel::SubjectRole).toString(), c.ticket.subject);
        EXPECT_EQ(roleOf(model, row, TicketsModel::LevelTextRole).toString().toStdString(), c.level) << row;
        EXPECT_EQ(roleOf(model, row, TicketsModel::StateTextRole).toString().toStdString(), c.state) << row;
        EXPECT_EQ(roleOf(model, row, TicketsModel::ClosedRole).toBool(), c.closed) << row;
        EXPECT_EQ(roleOf(model, row, TicketsModel::DateTextRole).toString().toStdString(), c.date) << row;
    }
}

TEST(TicketsModel, RefreshChangesOnlyTheTicketsThatMoved)
{
    TicketsModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    model.setItems({ticketOf(1, 0, 0, 0), ticketOf(2, 0, 0, 0), ticketOf(3, 0, 0, 0)});

    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

    // Ticket 2 got a reply, ticket 3 went away, ticket 4 is new.
    model.setItems({ticketOf(1, 0, 0, 0), ticketOf(2, 0, 0, 1), ticketOf(4, 1, 0, 0)});
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(inserted.count(), 1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>().row(), 1);
    const auto roles = changed.at(0).at(2).value<QList<int>>();
    EXPECT_TRUE(roles.contains(TicketsModel::StateTextRole));
    EXPECT_FALSE(roles.contains(TicketsModel::SubjectRole));
    EXPECT_EQ(model.rowOfKey(4), 2);
    EXPECT_EQ(model.rowOfKey(3), -1);
    EXPECT_EQ(roleOf(model, 1, TicketsModel::StateTextRole).toString().toStdString(), "已回复");
}
