#pragma once
// A ticket's conversation as bubbles, in the order the server sent them. A
// message has no id, so a row is keyed by its place.
#include "models/keyed_list_model.h"
#include "panel/records.h"

#include <QtQml/qqmlregistration.h>

namespace quorvel::account {

struct MessageRow
{
    int place = 0;
    panel::QuorvelTicketMessage message;
    bool operator==(const MessageRow &) const = default;
};

class MessagesModel : public models::KeyedListModel<MessageRow, int>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("given by the ticket page")

public:
    enum Roles {
        TextRole = Qt::UserRole + 1,
        MineRole,     ///< written by the user: the bubble stands at the right
        AuthorRole,   ///< "我" or "客服"
        TimeTextRole, ///< empty without a time
        LinksRole,    ///< the web links of the text, each once
    };
    Q_ENUM(Roles)

    using KeyedListModel::KeyedListModel;
    void setMessages(const QList<panel::QuorvelTicketMessage> &messages);
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

protected:
    [[nodiscard]] int keyOf(const MessageRow &row) const override { return row.place; }
    [[nodiscard]] QVariant roleData(const MessageRow &row, int role) const override;
};

} // namespace quorvel::account
