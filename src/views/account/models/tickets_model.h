#pragma once
// The tickets list page's rows, keyed by ticket id so a refresh repaints only
// the cards whose ticket changed. The page texts (level, state, date) are
// worked out here once per row rather than in every delegate.
#include "models/keyed_list_model.h"
#include "panel/records.h"

#include <QtQml/qqmlregistration.h>

namespace quorvel::account {

class TicketsModel : public models::KeyedListModel<panel::QuorvelTicket, qint64>
{
    Q_OBJECT
    QML_ELEMENT

public:
    enum Roles {
        TicketIdRole = Qt::UserRole + 1,
        SubjectRole,
        LevelTextRole,
        StateTextRole,
        ClosedRole,
        DateTextRole,
    };
    Q_ENUM(Roles)

    using KeyedListModel::KeyedListModel;

    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

protected:
    [[nodiscard]] qint64 keyOf(const panel::QuorvelTicket &ticket) const override { return ticket.id; }
    [[nodiscard]] QVariant roleData(const panel::QuorvelTicket &ticket, int role) const override;
};

} // namespace quorvel::account
