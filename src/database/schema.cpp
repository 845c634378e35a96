#include "database/schema.h"

#include "database/rows.h"
#include "models/type_traits.h"

#include <sqlite3.h>

#include <deque>
#include <optional>
#include <string>
#include <type_traits>

namespace quorvel::database {

namespace {

using traits::IsOptional;

// The SQL side of a member type: flags and integers are INTEGER, texts, names
// and the JSON-text columns are TEXT.
template <typename M>
constexpr ColumnType columnType()
{
    if constexpr (IsOptional<M>::value)
        return columnType<typename M::value_type>();
    else if constexpr (std::is_same_v<M, bool>)
        return ColumnType::flag;
    else if constexpr (std::is_same_v<M, std::int64_t>)
        return ColumnType::integer;
    else if constexpr (std::is_same_v<M, QDateTime>)
        return ColumnType::dateTime;
    else if constexpr (std::is_same_v<M, QString> || std::is_same_v<M, StringList> || std::is_same_v<M, StringMap>
                       || std::is_same_v<M, StoredSubscriptionInfo> || models::ModelEnum<M>)
        return ColumnType::text;
    else
        static_assert(IsOptional<M>::value, "no SQL type for this member type");
}

template <typename R, typename M>
Column schemaColumn(const RowColumn<R, M> &c)
{
    const ColumnType type = columnType<M>();
    std::string constraint;
    if (type == ColumnType::flag)
        constraint = "CHECK (\"" + std::string(c.sql) + "\" IN (0, 1))";
    else if (!c.references.empty())
        constraint = "REFERENCES " + std::string(c.references);
    const bool nullable = IsOptional<M>::value || (std::is_same_v<M, StringList> && c.listForm == ListColumn::list);
    return Column{c.sql, c.key, type, nullable, c.defaultValue, std::move(constraint), c.mustOnInsert};
}

// The table's columns, from the row record's list.
template <typename R>
std::vector<Column> columnsOf()
{
    return std::apply([](const auto &...c) { return std::vector<Column>{schemaColumn(c)...}; }, R::kColumns);
}

const TableInfo &makeTable(Table t)
{
    static const TableInfo profiles{Table::profiles, "profiles", "RawProfile", "ProfilesCompanion",
                                    columnsOf<RawProfile>(), "id", false};
    static const TableInfo scripts{Table::scripts, "scripts", "RawScript", "ScriptsCompanion",
                                   columnsOf<RawScript>(), "id", false};
    static const TableInfo rules{Table::rules, "rules", "RawRule", "RulesCompanion", columnsOf<RawRule>(), "id", false};
    static const TableInfo links{Table::profileRuleLinks, "profile_rule_mapping", "RawProfileRuleLink",
                                 "ProfileRuleLinksCompanion", columnsOf<RawProfileRuleLink>(), "id", true};
    static const TableInfo groups{Table::proxyGroups, "proxy_groups", "RawProxyGroup", "ProxyGroupsCompanion",
                                  columnsOf<RawProxyGroup>(), "id", false};
    static const TableInfo icons{Table::iconRecords, "icon_records", "IconRecord", "IconRecordsCompanion",
                                 columnsOf<IconRecord>(), "url", true};
    switch (t) {
    case Table::profiles: return profiles;
    case Table::scripts: return scripts;
    case Table::rules: return rules;
    case Table::profileRuleLinks: return links;
    case Table::proxyGroups: return groups;
    case Table::iconRecords: return icons;
    }
    throw std::logic_error("unknown table");
}
}  // namespace

const TableInfo &tableInfo(Table table)
{
    return makeTable(table);
}

const std::vector<Table> &allTables()
{
    static const std::vector<Table> tables{Table::profiles, Table::scripts, Table::rules,
                                           Table::profileRuleLinks, Table::proxyGroups, Table::iconRecords};
    return tables;
}

std::string TableInfo::createStatement() const
{
    std::string sql = "CREATE TABLE IF NOT EXISTS \"" + std::string(name) + "\" (";
    for (const Column &c : columns) {
        sql += '"';
        sql += c.name;
        sql += "\" ";
        sql += (c.type == ColumnType::text) ? "TEXT" : "INTEGER";
        sql += c.nullable ? " NULL" : " NOT NULL";
        if (!c.defaultValue.empty()) {
            sql += " DEFAULT ";
            sql += c.defaultValue;
        }
        if (!c.constraint.empty()) {
            sql += ' ';
            sql += c.constraint;
        }
        sql += ", ";
    }
    sql += "PRIMARY KEY (\"" + std::string(primaryKey) + "\"));";
    return sql;
}

std::size_t TableInfo::columnIndex(std::string_view sqlName) const
{
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].name == sqlName)
            return i;
    }
    throw std::logic_error("table " + std::string(name) + " has no column " + std::string(sqlName));
}

std::vector<std::string> TableInfo::check(const Companion &values, bool insert) const
{
    std::vector<std::string> problems;
    if (values.table != id) {
        problems.push_back("value set of another table");
        return problems;
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const Column &c = columns[i];
        const auto &v = values.values[i];
        if (v && v->isNull() && !c.nullable)
            problems.push_back(std::string(c.member) + ": must not be null");
        else if (!v && insert && c.mustOnInsert)
            problems.push_back(std::string(c.member) + ": is required for an insert");
    }
    return problems;
}

namespace {
const Index kIdxRuleTarget{"idx_rule_target", "idxRuleTarget",
                           "CREATE INDEX idx_rule_target ON rules (rule_target)"};
const Index kIdxProfileSceneOrder{"idx_profile_scene_order", "idxProfileSceneOrder",
                                  R"(CREATE INDEX idx_profile_scene_order ON profile_rule_mapping (profile_id, scene, "order"))"};
const Index kIdxProfileNameOrder{"idx_profile_name_order", "idxProfileNameOrder",
                                 R"(CREATE INDEX idx_profile_name_order ON proxy_groups (profile_id, name, "order"))"};
const Index kLastAccessedUrl{"last_accessed_url", "lastAccessedUrl",
                             "CREATE INDEX last_accessed_url ON icon_records (last_accessed, url)"};
}  // namespace

const Index &idxRuleTarget() { return kIdxRuleTarget; }
const Index &idxProfileSceneOrder() { return kIdxProfileSceneOrder; }
const Index &idxProfileNameOrder() { return kIdxProfileNameOrder; }
const Index &lastAccessedUrl() { return kLastAccessedUrl; }

std::vector<std::string> schemaStatements()
{
    std::vector<std::string> statements;
    for (Table t : allTables())
        statements.push_back(tableInfo(t).createStatement());
    for (const Index *i : {&kIdxRuleTarget, &kIdxProfileSceneOrder, &kIdxProfileNameOrder, &kLastAccessedUrl})
        statements.emplace_back(i->statement);
    return statements;
}

std::set<TableUpdate> propagateUpdates(const std::vector<TableUpdate> &updates)
{
    struct Rule {
        Table table;
        UpdateKind kind;
        TableUpdate result;
    };
    static const Rule rules[] = {
        {Table::profiles, UpdateKind::remove, {Table::profileRuleLinks, UpdateKind::remove}},
        {Table::rules, UpdateKind::remove, {Table::profileRuleLinks, UpdateKind::remove}},
        {Table::profiles, UpdateKind::remove, {Table::proxyGroups, UpdateKind::remove}},
    };
    std::deque<TableUpdate> work(updates.begin(), updates.end());
    std::set<TableUpdate> result;
    while (!work.empty()) {
        const TableUpdate update = work.front();
        work.pop_front();
        result.insert(update);
        for (const Rule &r : rules) {
            if (r.table == update.table && (!update.kind || *update.kind == r.kind) && !result.contains(r.result))
                work.push_back(r.result);
        }
    }
    return result;
}

std::set<Table> tablesOf(const std::set<TableUpdate> &updates)
{
    std::set<Table> tables;
    for (const auto &u : updates)
        tables.insert(u.table);
    return tables;
}

Companion::Companion(Table t) : table(t), values(tableInfo(t).columns.size()) {}

Companion &Companion::set(std::string_view column, SqlValue value)
{
    values[tableInfo(table).columnIndex(column)] = std::move(value);
    return *this;
}

const std::optional<SqlValue> &Companion::get(std::string_view column) const
{
    return values[tableInfo(table).columnIndex(column)];
}

std::vector<std::pair<std::string_view, SqlValue>> Companion::present() const
{
    std::vector<std::pair<std::string_view, SqlValue>> out;
    const auto &info = tableInfo(table);
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i])
            out.emplace_back(info.columns[i].name, *values[i]);
    }
    return out;
}

std::string Companion::toString() const
{
    const auto &info = tableInfo(table);
    std::string s = std::string(info.companionName) + "(";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i)
            s += ", ";
        s += std::string(info.columns[i].member) + ": "
             + (values[i] ? "Value(" + values[i]->toString() + ")" : std::string("Value.absent()"));
    }
    if (info.hasRowidField)
        s += ", rowid: Value.absent()";
    return s + ")";
}

}  // namespace quorvel::database
