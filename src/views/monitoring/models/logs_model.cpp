#include "views/monitoring/models/logs_model.h"

#include "models/display_texts.h"
#include "views/monitoring/monitoring_rules.h"

#include <algorithm>

namespace quorvel::monitoring {

qsizetype LogNumbering::overlapStart(const QList<models::Log> &next) const
{
    // The entries dropped from the front are usually few, so the first start
    // whose entry matches is almost always the one.
    for (qsizetype start = 0; start < m_previous.size(); ++start) {
        const qsizetype kept = m_previous.size() - start;
        if (kept > next.size() || !(m_previous[start] == next.front())) {
            continue;
        }
        if (std::equal(m_previous.cbegin() + start, m_previous.cend(), next.cbegin())) {
            return start;
        }
    }
    return -1;
}

QList<LogRow> LogNumbering::number(const QList<models::Log> &next)
{
    QList<quint64> numbers;
    numbers.reserve(next.size());
    const qsizetype start = next.isEmpty() ? -1 : overlapStart(next);
    if (start >= 0) {
        numbers = m_numbers.mid(start);
    }
    while (numbers.size() < next.size()) {
        numbers.append(m_next++);
    }
    QList<LogRow> rows;
    rows.reserve(next.size());
    for (qsizetype i = 0; i < next.size(); ++i) {
        rows.append(LogRow{numbers[i], next[i]});
    }
    m_previous = next;
    m_numbers = std::move(numbers);
    return rows;
}

QList<LogRow> filterLogRows(const QList<LogRow> &rows, const QStringList &keywords, const QString &query)
{
    const QString q = query.toLower();
    QList<LogRow> out;
    for (const LogRow &row : rows) {
        const QString level = models::enumNameQ(row.log.logLevel);
        const bool keywordsHold
            = std::all_of(keywords.cbegin(), keywords.cend(), [&level](const QString &k) { return k == level; });
        // An empty query is in every text: no need to lower-case ten thousand payloads.
        if (keywordsHold && (q.isEmpty() || level.contains(q) || row.log.payload.toLower().contains(q))) {
            out.append(row);
        }
    }
    return out;
}

QHash<int, QByteArray> LogsModel::roleNames() const
{
    return {{PayloadRole, "payload"}, {LevelNameRole, "levelName"}, {ColorRoleRole, "colorRole"},
            {DateTimeRole, "dateTime"}};
}

QVariant LogsModel::roleData(const LogRow &row, int role) const
{
    switch (role) {
    case PayloadRole: return row.log.payload;
    case LevelNameRole: return models::enumNameQ(row.log.logLevel);
    case ColorRoleRole: return logLevelColorRole(row.log.logLevel);
    case DateTimeRole: return row.log.dateTime;
    default: return {};
    }
}

} // namespace quorvel::monitoring

#include "moc_logs_model.cpp"
