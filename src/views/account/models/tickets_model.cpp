#include "tickets_model.h"

#include "views/account/account_rules.h"

namespace quorvel::account {

QHash<int, QByteArray> TicketsModel::roleNames() const
{
    return {
        {TicketIdRole, "ticketId"},   {SubjectRole, "subject"}, {LevelTextRole, "levelText"},
        {StateTextRole, "stateText"}, {ClosedRole, "closed"},   {DateTextRole, "dateText"},
    };
}

QVariant TicketsModel::roleData(const panel::QuorvelTicket &ticket, int role) const
{
    const TicketState state = ticketState(int(ticket.status), int(ticket.replyStatus.value_or(0)));
    switch (role) {
    case TicketIdRole:
        return ticket.id;
    case SubjectRole:
        return ticket.subject;
    case LevelTextRole:
        return ticketLevelText(int(ticket.level));
    case StateTextRole:
        return ticketStateText(state);
    case ClosedRole:
        return state == TicketState::closed;
    case DateTextRole:
        // The card shows when the ticket last moved, else when it was opened.
        return ticketDateText(ticket.updatedAt ? ticket.updatedAt : ticket.createdAt);
    default:
        return {};
    }
}

} // namespace quorvel::account

#include "moc_tickets_model.cpp"
