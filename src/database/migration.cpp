#include "database/migration.h"

#include "database/schema.h"
#include "database/table_ext.h"

namespace quorvel::database {

int userVersion(Connection &connection)
{
    const auto rows = connection.query("PRAGMA user_version;");
    return rows.empty() ? 0 : static_cast<int>(rows.front().at(0).integer());
}

namespace {

void migrateRules(Connection &c, const RuleLineParser &parseRule)
{
    std::vector<std::string> names;
    for (const Row &row : c.query("PRAGMA table_info(rules)"))
        names.push_back(row.at("name").text());
    if (names.empty()) {
        c.exec(tableInfo(Table::rules).createStatement());
        return;
    }
    if (std::find(names.begin(), names.end(), "rule_action") != names.end())
        return;
    c.exec(R"(ALTER TABLE rules ADD COLUMN rule_action TEXT NOT NULL DEFAULT "")");
    c.exec("ALTER TABLE rules ADD COLUMN content TEXT");
    c.exec("ALTER TABLE rules ADD COLUMN rule_target TEXT");
    c.exec("ALTER TABLE rules ADD COLUMN rule_provider TEXT");
    c.exec("ALTER TABLE rules ADD COLUMN sub_rule TEXT");
    c.exec("ALTER TABLE rules ADD COLUMN no_resolve INTEGER NOT NULL DEFAULT 0");
    c.exec("ALTER TABLE rules ADD COLUMN src INTEGER NOT NULL DEFAULT 0");
    const auto rows = c.query("SELECT id, value FROM rules");
    Statement update = c.prepare("UPDATE rules SET rule_action = ?, content = ?, rule_target = ?, rule_provider = ?, "
                                 "sub_rule = ?, no_resolve = ?, src = ? WHERE id = ?");
    for (const Row &row : rows) {
        const std::int64_t id = row.at("id").integer();
        const SqlValue &value = row.at("value");
        if (value.isNull())
            throw SqlError(19 /* SQLITE_CONSTRAINT */, "rule " + std::to_string(id) + " has no stored line");
        const RawRule rule = parseRule(QString::fromStdString(value.text()), id);
        auto opt = [](const std::optional<QString> &s) { return s ? SqlValue(s->toStdString()) : SqlValue(); };
        update.bindAll({SqlValue(std::string(models::enumName(rule.ruleAction))), opt(rule.content),
                        opt(rule.ruleTarget), opt(rule.ruleProvider), opt(rule.subRule), SqlValue(rule.noResolve),
                        SqlValue(rule.src), SqlValue(id)});
        while (update.step()) {
        }
        update.reset();
    }
    c.exec("ALTER TABLE rules DROP COLUMN value");
    c.exec(std::string(idxRuleTarget().statement));
}

}  // namespace

void resetLinkOrders(Connection &c, const KeysFor &keys)
{
    const auto rows = c.query(R"(SELECT * FROM "profile_rule_mapping" ORDER BY "scene" ASC, "order" DESC, "id" DESC)");
    std::vector<RawProfileRuleLink> links;
    links.reserve(rows.size());
    for (const Row &row : rows)
        links.push_back(RawProfileRuleLink::read(row));
    const QStringList fresh = keys(static_cast<int>(links.size()));
    Session session(c);
    for (std::size_t i = 0; i < links.size(); ++i) {
        RawProfileRuleLink link = links[i];
        link.id = linkKey(link.profileId, link.ruleId, link.scene);
        link.order = fresh.at(static_cast<qsizetype>(i));
        TableExt::put(session, link.toColumns());
    }
}

void migrateSchema(Connection &c, const RuleLineParser &parseRule, const KeysFor &keys)
{
    // Enforcement stays off while tables are built or converted: a version 1 file
    // was written without it and may hold links whose rule is gone.
    c.exec("PRAGMA foreign_keys = OFF");
    const int version = userVersion(c);
    if (version != kSchemaVersion) {
        Transaction transaction(c);
        if (version == 0) {
            for (const std::string &statement : schemaStatements())
                c.exec(statement);
        } else if (version < kSchemaVersion) {
            c.exec(tableInfo(Table::proxyGroups).createStatement());
            c.exec(tableInfo(Table::iconRecords).createStatement());
            resetLinkOrders(c, keys);
            migrateRules(c, parseRule);
        }
        c.exec("PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";");
        transaction.commit();
    }
    // The schema declares ON DELETE CASCADE for links and proxy groups; SQLite
    // honours it only with enforcement on, which must be set per connection.
    c.exec("PRAGMA foreign_keys = ON");
}

}  // namespace quorvel::database
