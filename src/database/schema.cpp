#include "database/schema.h"

#include <sqlite3.h>

#include <deque>

namespace quorvel::database {

namespace {
using CT = ColumnType;

const TableInfo &makeTable(Table t)
{
    static const TableInfo profiles{
        Table::profiles, "profiles", "RawProfile", "ProfilesCompanion",
        {
            {"id", "id", CT::integer, false, "", "", false},
            {"label", "label", CT::text, false, "", "", true},
            {"current_group_name", "currentGroupName", CT::text, true, "", "", false},
            {"url", "url", CT::text, false, "", "", true},
            {"last_update_date", "lastUpdateDate", CT::dateTime, true, "", "", false},
            {"overwrite_type", "overwriteType", CT::text, false, "", "", false},
            {"script_id", "scriptId", CT::integer, true, "", "", false},
            {"auto_update_duration_millis", "autoUpdateDurationMillis", CT::integer, false, "", "", true},
            {"subscription_info", "subscriptionInfo", CT::text, true, "", "", false},
            {"auto_update", "autoUpdate", CT::flag, false, "", R"(CHECK ("auto_update" IN (0, 1)))", true},
            {"selected_map", "selectedMap", CT::text, false, "", "", false},
            {"unfold_set", "unfoldSet", CT::text, false, "", "", false},
            {"order", "order", CT::integer, true, "", "", false},
        },
        "id", false};
    static const TableInfo scripts{
        Table::scripts, "scripts", "RawScript", "ScriptsCompanion",
        {
            {"id", "id", CT::integer, false, "", "", false},
            {"label", "label", CT::text, false, "", "", true},
            {"last_update_time", "lastUpdateTime", CT::dateTime, false, "", "", true},
        },
        "id", false};
    static const TableInfo rules{
        Table::rules, "rules", "RawRule", "RulesCompanion",
        {
            {"id", "id", CT::integer, false, "", "", false},
            {"rule_action", "ruleAction", CT::text, false, "", "", false},
            {"content", "content", CT::text, true, "", "", false},
            {"rule_target", "ruleTarget", CT::text, true, "", "", false},
            {"rule_provider", "ruleProvider", CT::text, true, "", "", false},
            {"sub_rule", "subRule", CT::text, true, "", "", false},
            {"no_resolve", "noResolve", CT::flag, false, "0", R"(CHECK ("no_resolve" IN (0, 1)))", false},
            {"src", "src", CT::flag, false, "0", R"(CHECK ("src" IN (0, 1)))", false},
        },
        "id", false};
    static const TableInfo links{
        Table::profileRuleLinks, "profile_rule_mapping", "RawProfileRuleLink", "ProfileRuleLinksCompanion",
        {
            {"id", "id", CT::text, false, "", "", true},
            {"profile_id", "profileId", CT::integer, true, "", "REFERENCES profiles (id) ON DELETE CASCADE", false},
            {"rule_id", "ruleId", CT::integer, false, "", "REFERENCES rules (id) ON DELETE CASCADE", true},
            {"scene", "scene", CT::text, true, "", "", false},
            {"order", "order", CT::text, true, "", "", false},
        },
        "id", true};
    static const TableInfo groups{
        Table::proxyGroups, "proxy_groups", "RawProxyGroup", "ProxyGroupsCompanion",
        {
            {"id", "id", CT::integer, false, "", "", false},
            {"profile_id", "profileId", CT::integer, true, "", "REFERENCES profiles (id) ON DELETE CASCADE", false},
            {"name", "name", CT::text, false, "", "", true},
            {"type", "type", CT::text, false, "", "", true},
            {"proxies", "proxies", CT::text, true, "", "", false},
            {"use", "use", CT::text, true, "", "", false},
            {"url", "url", CT::text, true, "", "", false},
            {"interval", "interval", CT::integer, true, "", "", false},
            {"timeout", "timeout", CT::integer, true, "", "", false},
            {"max_failed_times", "maxFailedTimes", CT::integer, true, "", "", false},
            {"lazy", "lazy", CT::flag, true, "", R"(CHECK ("lazy" IN (0, 1)))", false},
            {"disable_u_d_p", "disableUDP", CT::flag, true, "", R"(CHECK ("disable_u_d_p" IN (0, 1)))", false},
            {"filter", "filter", CT::text, true, "", "", false},
            {"exclude_filter", "excludeFilter", CT::text, true, "", "", false},
            {"exclude_type", "excludeType", CT::text, true, "", "", false},
            {"expected_status", "expectedStatus", CT::text, true, "", "", false},
            {"include_all", "includeAll", CT::flag, true, "", R"(CHECK ("include_all" IN (0, 1)))", false},
            {"include_all_proxies", "includeAllProxies", CT::flag, true, "",
             R"(CHECK ("include_all_proxies" IN (0, 1)))", false},
            {"include_all_providers", "includeAllProviders", CT::flag, true, "",
             R"(CHECK ("include_all_providers" IN (0, 1)))", false},
            {"hidden", "hidden", CT::flag, true, "", R"(CHECK ("hidden" IN (0, 1)))", false},
            {"icon", "icon", CT::text, true, "", "", false},
            {"order", "order", CT::text, true, "", "", false},
        },
        "id", false};
    static const TableInfo icons{
        Table::iconRecords, "icon_records", "IconRecord", "IconRecordsCompanion",
        {
            {"url", "url", CT::text, false, "", "", true},
            {"last_accessed", "lastAccessed", CT::integer, false, "", "", true},
        },
        "url", true};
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
