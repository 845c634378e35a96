#pragma once
// The in-app log as list rows, newest first. Log entries carry no id of their
// own, so each entry gets a running number when it first appears (LogNumbering)
// and rows are keyed by it: a refresh that brings new lines inserts only those
// rows, and entries dropped from the front of the bounded log remove theirs.
#include "models/keyed_list_model.h"
#include "models/log_entry.h"

#include <QtQml/qqmlregistration.h>

namespace quorvel::monitoring {

struct LogRow {
    quint64 number = 0;
    models::Log log;
    bool operator==(const LogRow &) const = default;
};

/// Numbers the entries of successive snapshots of an append-only, bounded
/// list: an entry that was already there keeps its number, new ones count on.
/// A snapshot continues the previous one when it holds the previous entries
/// from some point on, followed by new ones; anything else starts afresh.
class LogNumbering
{
public:
    [[nodiscard]] QList<LogRow> number(const QList<models::Log> &next);

private:
    /// Where `next` starts within the previous snapshot, or -1.
    [[nodiscard]] qsizetype overlapStart(const QList<models::Log> &next) const;

    QList<models::Log> m_previous;
    QList<quint64> m_numbers;
    quint64 m_next = 1;
};

/// The rows the logs page shows, in the order given: an entry is shown when
/// every keyword equals its level's name and the lower-cased query (not
/// trimmed) occurs in its lower-cased payload or in its level's name.
[[nodiscard]] QList<LogRow> filterLogRows(const QList<LogRow> &rows, const QStringList &keywords,
                                          const QString &query);

class LogsModel : public models::KeyedListModel<LogRow, quint64>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the logs page state")

public:
    enum Roles {
        PayloadRole = Qt::UserRole + 1, ///< the entry's text
        LevelNameRole,                  ///< "debug", "info", "warning", "error" or "silent"
        ColorRoleRole,                  ///< the colour role that draws the payload
        DateTimeRole,                   ///< "yyyy-MM-dd HH:mm:ss", local time
    };
    Q_ENUM(Roles)

    using KeyedListModel::KeyedListModel;

    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

protected:
    [[nodiscard]] quint64 keyOf(const LogRow &row) const override { return row.number; }
    [[nodiscard]] QVariant roleData(const LogRow &row, int role) const override;
};

} // namespace quorvel::monitoring
