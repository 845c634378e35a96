#include "database/table_ext.h"

#include <nlohmann/json.hpp>

#include <map>
#include <tuple>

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

std::string keyArray(const std::vector<SqlValue> &keys)
{
    nlohmann::json array = nlohmann::json::array();
    for (const SqlValue &key : keys) {
        if (key.isNull())
            array.push_back(nullptr);
        else if (key.isInteger())
            array.push_back(key.integer());
        else if (key.isReal())
            array.push_back(key.real());
        else
            array.push_back(key.text());
    }
    return array.dump();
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
        // The kept keys travel as one bound JSON array, so a list of any length
        // is one statement shape (prepared once) and never meets SQLite's limit
        // on the number of parameters.
        add(quoted(info.primaryKey) + " NOT IN (SELECT \"value\" FROM json_each(?))");
        params.push_back(SqlValue(keyArray(*filter.keyNotIn)));
    }
    return where;
}
}  // namespace

namespace {
/// The upsert of one set of present columns. Its text depends only on the table
/// and which columns are present, so each shape is assembled once per thread
/// (the connection then prepares it once).
const std::string &upsertStatement(const Companion &values, bool returningRowId)
{
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < values.values.size(); ++i) {
        if (values.values[i])
            mask |= std::uint64_t{1} << i;
    }
    const auto key = std::make_tuple(values.table, mask, returningRowId);
    thread_local std::map<std::tuple<Table, std::uint64_t, bool>, std::string> shapes;
    if (const auto found = shapes.find(key); found != shapes.end())
        return found->second;
    const TableInfo &info = tableInfo(values.table);
    std::string columns, placeholders, updates;
    for (std::size_t i = 0; i < values.values.size(); ++i) {
        if (!values.values[i])
            continue;
        const std::string name = quoted(info.columns[i].name);
        if (!columns.empty()) {
            columns += ", ";
            placeholders += ", ";
            updates += ", ";
        }
        columns += name;
        placeholders += "?";
        updates += name + " = excluded." + name;
    }
    std::string sql = "INSERT INTO " + quoted(info.name) + " (" + columns + ") VALUES (" + placeholders
                      + ") ON CONFLICT(" + quoted(info.primaryKey) + ") DO UPDATE SET " + updates;
    if (returningRowId)
        sql += " RETURNING rowid";
    return shapes.emplace(key, std::move(sql)).first->second;
}

std::vector<SqlValue> presentValues(const Companion &values)
{
    std::vector<SqlValue> params;
    params.reserve(values.values.size());
    for (const auto &v : values.values) {
        if (v)
            params.push_back(*v);
    }
    return params;
}

/// put() without the row id, for writes of whole lists.
void putRow(Session &session, const Companion &values)
{
    refuseInvalid(values, true);
    session.connection.run(upsertStatement(values, false), presentValues(values));
    session.report(values.table, UpdateKind::insert);
}
}  // namespace

std::int64_t put(Session &session, const Companion &values)
{
    refuseInvalid(values, true);
    const auto rows = session.connection.query(upsertStatement(values, true), presentValues(values));
    session.report(values.table, UpdateKind::insert);
    return rows.empty() ? 0 : rows.front().at(0).integer();
}

void putAll(Session &session, const std::vector<Companion> &rows)
{
    for (const Companion &row : rows)
        putRow(session, row);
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
    putAll(session, rows);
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
