#pragma once
// The announcements page's cards, in the order the server sent them. Notices
// carry no id, so a row is keyed by its place.
#include "models/keyed_list_model.h"
#include "panel/records.h"

#include <QtQml/qqmlregistration.h>

namespace quorvel::account {

struct NoticeRow
{
    int place = 0;
    panel::QuorvelNotice notice;
    bool operator==(const NoticeRow &) const = default;
};

class NoticesModel : public models::KeyedListModel<NoticeRow, int>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("given by the announcements page")

public:
    enum Roles {
        TitleRole = Qt::UserRole + 1,
        DateTextRole, ///< year-month-day as read; empty without a date
        SummaryRole,  ///< the card's summary, at most 96 characters before "..."
        ContentRole,  ///< the whole cleaned content, for the detail page
    };
    Q_ENUM(Roles)

    using KeyedListModel::KeyedListModel;
    void setNotices(const QList<panel::QuorvelNotice> &notices);
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

protected:
    [[nodiscard]] int keyOf(const NoticeRow &row) const override { return row.place; }
    [[nodiscard]] QVariant roleData(const NoticeRow &row, int role) const override;
};

} // namespace quorvel::account
