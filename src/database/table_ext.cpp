#include "database/table_ext.h"

namespace quorvel::database::TableExt {

std::string quoted(std::string_view name)
{
    std::string out(1, '"');
    out.append(name).push_back('"');
    return out;
}

namespace {
void refuseInvalid(const Companion &values, bool insert)
{
    const auto problems = tableInfo(values.table).check(values, insert);
    if (problems.empty())
        return;
    std::string message = "refused write to " + std::string(tableInfo(values.table).name) + ":";
    for (const auto &p : problems)
        message += " " + p + ";";
    throw SqlError(19 /* SQLITE_CONSTRAINT */, message);
}

std::string whereClause(const TableInfo &info, const Filter &filter, std::vector<SqlValue> &params)
{
    std::string where;
    auto add = [&](const std::string &condition) { where += (where.empty() ? " WHERE " : " AND ") + condition; };
    for (const auto &[column, value] : filter.equals) {
        (void)info.columnIndex(column);  // refuses a column the table lacks
        if (value.isNull()) {
            add(quoted(column) + " IS NULL");
        } else {
            add(quoted(column) + " = ?");
            params.push_back(value);
        }
    }
    if (filter.keyNotIn) {
        std::string list;
        for (const auto &v : *filter.keyNotIn) {
            list += list.empty() ? "?" : ", ?";
            params.push_back(v);
        }
        add(quoted(info.primaryKey) + " NOT IN (" + list + ")");
    }
    return where;
}
}  // namespace

std::int64_t put(Session &session, const Companion &values)
{
    refuseInvalid(values, true);
    const TableInfo &info = tableInfo(values.table);
    const auto present = values.present();
    std::string columns, placeholders, updates;
    std::vector<SqlValue> params;
    for (const auto &[name, value] : present) {
        if (!params.empty()) {
            columns += ", ";
            placeholders += ", ";
            updates += ", ";
        }
        columns += quoted(name);
        placeholders += "?";
        updates += quoted(name) + " = excluded." + quoted(name);
        params.push_back(value);
    }
    const std::string sql = "INSERT INTO " + quoted(info.name) + " (" + columns + ") VALUES (" + placeholders
                            + ") ON CONFLICT(" + quoted(info.primaryKey) + ") DO UPDATE SET " + updates
                            + " RETURNING rowid";
    const auto rows = session.connection.query(sql, params);
    session.report(values.table, UpdateKind::insert);
    return rows.empty() ? 0 : rows.front().at(0).integer();
}

std::int64_t remove(Session &session, Table table, const Filter &filter)
{
    const TableInfo &info = tableInfo(table);
    std::vector<SqlValue> params;
    const std::string sql = "DELETE FROM " + quoted(info.name) + whereClause(info, filter, params);
    const auto changed = session.connection.run(sql, params);
    session.report(table, UpdateKind::remove);
    return changed;
}

void setAll(Session &session, Table table, const std::vector<Companion> &rows, const Filter &filter, bool preDelete)
{
    if (preDelete)
        remove(session, table, filter);
    for (const Companion &row : rows)
        put(session, row);
    if (!preDelete)
        remove(session, table, filter);
}

Filter keepIds(const std::vector<Companion> &rows)
{
    Filter filter;
    filter.keyNotIn.emplace();
    for (const Companion &row : rows) {
        if (const auto &key = row.get(tableInfo(row.table).primaryKey))
            filter.keyNotIn->push_back(*key);
    }
    return filter;
}

std::optional<std::int64_t> count(Connection &connection, Table table)
{
    const auto rows = connection.query("SELECT COUNT(*) AS c FROM " + quoted(tableInfo(table).name));
    if (rows.empty() || rows.front().at(0).isNull())
        return std::nullopt;
    return rows.front().at(0).integer();
}

}  // namespace quorvel::database::TableExt

namespace quorvel::database {

void Batch::run(Session &session) const
{
    Transaction transaction(session.connection);
    for (const auto &statement : statements_)
        statement(session);
    transaction.commit();
}

}  // namespace quorvel::database
