#include "messages_model.h"

#include "views/account/account_rules.h"

namespace quorvel::account {

void MessagesModel::setMessages(const QList<panel::QuorvelTicketMessage> &messages)
{
    QList<MessageRow> rows;
    rows.reserve(messages.size());
    for (const auto &message : messages)
        rows.append({int(rows.size()), message});
    setItems(rows);
}

QHash<int, QByteArray> MessagesModel::roleNames() const
{
    return {{TextRole, "text"}, {MineRole, "mine"}, {AuthorRole, "author"}, {TimeTextRole, "timeText"}, {LinksRole, "links"}};
}

QVariant MessagesModel::roleData(const MessageRow &row, int role) const
{
    const auto &m = row.message;
    switch (role) {
    case TextRole:
        return m.message;
    case MineRole:
        return m.isMine;
    case AuthorRole:
        return m.isMine ? QStringLiteral("我") : QStringLiteral("客服");
    case TimeTextRole:
        return m.createdAt ? ticketDateText(m.createdAt) : QString();
    case LinksRole:
        return extractUrls(m.message);
    default:
        return {};
    }
}

} // namespace quorvel::account

#include "moc_messages_model.cpp"
