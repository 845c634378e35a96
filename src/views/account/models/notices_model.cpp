#include "notices_model.h"

#include "views/account/announcement_rules.h"

namespace quorvel::account {

void NoticesModel::setNotices(const QList<panel::QuorvelNotice> &notices)
{
    QList<NoticeRow> rows;
    rows.reserve(notices.size());
    for (const auto &notice : notices)
        rows.append({int(rows.size()), notice});
    setItems(rows);
}

QHash<int, QByteArray> NoticesModel::roleNames() const
{
    return {{TitleRole, "title"}, {DateTextRole, "dateText"}, {SummaryRole, "summary"}, {ContentRole, "content"}};
}

QVariant NoticesModel::roleData(const NoticeRow &row, int role) const
{
    switch (role) {
    case TitleRole:
        return row.notice.title;
    case DateTextRole:
        return formatNoticeDate(row.notice.date);
    case SummaryRole:
        return noticeSummary(row.notice.content, 96);
    case ContentRole:
        return cleanNoticeContent(row.notice.content);
    default:
        return {};
    }
}

} // namespace quorvel::account

#include "moc_notices_model.cpp"
