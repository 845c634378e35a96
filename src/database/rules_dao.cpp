#include "database/rules_dao.h"

namespace quorvel::database {

namespace {

const char *const kSelectJoined =
    R"(SELECT r.*, l."order" AS "link_order" FROM "rules" r INNER JOIN "profile_rule_mapping" l ON l."rule_id" = r."id")";

SqlValue sceneValue(const std::optional<models::RuleScene> &scene)
{
    return scene ? SqlValue(std::string(models::enumName(*scene))) : SqlValue();
}

SqlValue textValue(const QString &s) { return SqlValue(s.toStdString()); }

std::vector<RuleRow> readRuleRows(Connection &c, const std::string &sql, const std::vector<SqlValue> &params)
{
    std::vector<RuleRow> out;
    for (const Row &row : c.query(sql, params)) {
        const SqlValue &order = row.at("link_order");
        out.push_back({RawRule::read(row),
                       order.isNull() ? std::nullopt : std::optional(QString::fromStdString(order.text()))});
    }
    return out;
}

/// The filter of one place: global (no profile), or a profile in a scene.
std::string placeFilter(const std::optional<std::int64_t> &profileId, const std::optional<models::RuleScene> &scene,
                        std::vector<SqlValue> &params)
{
    if (!profileId)
        return R"( WHERE l."profile_id" IS NULL)";
    params.push_back(SqlValue(*profileId));
    params.push_back(sceneValue(scene));
    return R"( WHERE l."profile_id" = ? AND l."scene" IS NOT NULL AND l."scene" = ?)";
}

Companion linkCompanion(std::optional<std::int64_t> profileId, std::int64_t ruleId,
                        std::optional<models::RuleScene> scene, std::optional<QString> order)
{
    return RawProfileRuleLink{linkKey(profileId, ruleId, scene), profileId, ruleId, scene, order}
        .toColumns()
        .set("order", order ? textValue(*order) : SqlValue());
}

std::int64_t ruleIdOf(const Companion &rule)
{
    const auto &id = rule.get("id");
    if (!id || id->isNull())
        throw SqlError(19 /* SQLITE_CONSTRAINT */, "a rule without an id cannot be linked");
    return id->integer();
}

void deleteUnlinkedRules(Session &s)
{
    s.connection.run(
        R"(DELETE FROM "rules" WHERE "id" NOT IN (SELECT "rule_id" FROM "profile_rule_mapping"))");
    s.report(Table::rules, UpdateKind::remove);
}

}  // namespace

Query<std::vector<RuleRow>> RulesDao::queryRows(std::optional<std::int64_t> profileId,
                                                std::optional<models::RuleScene> scene) const
{
    return {db_.worker(), {Table::rules, Table::profileRuleLinks}, [profileId, scene](Connection &c) {
                std::vector<SqlValue> params;
                const std::string sql =
                    kSelectJoined + placeFilter(profileId, scene, params) + R"( ORDER BY l."order" ASC)";
                return readRuleRows(c, sql, params);
            }};
}

Query<std::int64_t> RulesDao::profileCustomRulesCount(std::int64_t profileId) const
{
    return {db_.worker(), {Table::rules, Table::profileRuleLinks}, [profileId](Connection &c) {
                std::vector<SqlValue> params;
                const std::string sql =
                    R"(SELECT COUNT(*) AS "c" FROM "rules" r INNER JOIN "profile_rule_mapping" l ON l."rule_id" = r."id")"
                    + placeFilter(profileId, models::RuleScene::custom, params);
                const auto rows = c.query(sql, params);
                if (rows.empty() || rows.front().at(0).isNull())
                    throw SqlError(1, "the count query returned no count");
                return rows.front().at(0).integer();
            }};
}

Query<std::vector<RuleRow>> RulesDao::queryAddedRows(std::int64_t profileId) const
{
    return {db_.worker(), {Table::rules, Table::profileRuleLinks}, [profileId](Connection &c) {
                const std::string sql =
                    std::string(kSelectJoined)
                    + R"( WHERE (l."profile_id" IS NULL OR (l."profile_id" = ? AND l."scene" = ?)))"
                      R"( AND l."rule_id" NOT IN (SELECT "rule_id" FROM "profile_rule_mapping")"
                      R"( WHERE "profile_id" = ? AND "scene" = ?))"
                      R"( ORDER BY CASE WHEN l."profile_id" IS NULL THEN 1 ELSE NULL END DESC, l."order" DESC)";
                return readRuleRows(c, sql,
                                    {SqlValue(profileId), sceneValue(models::RuleScene::added), SqlValue(profileId),
                                     sceneValue(models::RuleScene::disabled)});
            }};
}

QFuture<std::int64_t> RulesDao::put(RuleWrite rule, std::optional<std::int64_t> profileId,
                                    std::optional<models::RuleScene> scene) const
{
    return db_.worker()->submit<std::int64_t>([rule = std::move(rule), profileId, scene](Session &s) {
        const std::int64_t ruleId = ruleIdOf(rule.rule);
        Transaction transaction(s.connection);
        TableExt::put(s, rule.rule);
        const auto rowId = TableExt::put(s, linkCompanion(profileId, ruleId, scene, rule.order));
        transaction.commit();
        return rowId;
    });
}

QFuture<std::int64_t> RulesDao::order(QString orderKey, std::int64_t ruleId, std::optional<std::int64_t> profileId,
                                      std::optional<models::RuleScene> scene) const
{
    return db_.worker()->submit<std::int64_t>([orderKey, ruleId, profileId, scene](Session &s) {
        std::string sql = R"(UPDATE "profile_rule_mapping" SET "order" = ? WHERE )";
        std::vector<SqlValue> params{textValue(orderKey)};
        if (profileId) {
            sql += R"("profile_id" = ?)";
            params.push_back(SqlValue(*profileId));
        } else {
            sql += R"("profile_id" IS NULL)";
        }
        sql += R"( AND "rule_id" = ? AND )";
        params.push_back(SqlValue(ruleId));
        if (scene) {
            sql += R"("scene" IS NOT NULL AND "scene" = ?)";
            params.push_back(sceneValue(scene));
        } else {
            sql += R"("scene" IS NULL)";
        }
        const auto changed = s.connection.run(sql, params);
        s.report(Table::profileRuleLinks, UpdateKind::update);
        return changed;
    });
}

QFuture<std::int64_t> RulesDao::orderGlobalRule(QString orderKey, std::int64_t ruleId) const
{
    return order(std::move(orderKey), ruleId, std::nullopt, std::nullopt);
}

QFuture<std::int64_t> RulesDao::orderProfileAddedRule(std::int64_t profileId, QString orderKey,
                                                      std::int64_t ruleId) const
{
    return order(std::move(orderKey), ruleId, profileId, models::RuleScene::added);
}

QFuture<std::int64_t> RulesDao::orderProfileCustomRule(std::int64_t profileId, QString orderKey,
                                                       std::int64_t ruleId) const
{
    return order(std::move(orderKey), ruleId, profileId, models::RuleScene::custom);
}

QFuture<void> RulesDao::delAll(std::set<std::int64_t> ruleIds) const
{
    return db_.worker()->submit<void>([ruleIds = std::move(ruleIds)](Session &s) {
        if (ruleIds.empty())
            return;
        std::string list;
        std::vector<SqlValue> params;
        for (const auto id : ruleIds) {
            list += list.empty() ? "?" : ", ?";
            params.push_back(SqlValue(id));
        }
        s.connection.run(R"(DELETE FROM "rules" WHERE "id" IN ()" + list + ")", params);
        s.report(Table::rules, UpdateKind::remove);
    });
}

QFuture<std::int64_t> RulesDao::putDisabledLink(std::int64_t profileId, std::int64_t ruleId) const
{
    return db_.worker()->submit<std::int64_t>([profileId, ruleId](Session &s) {
        return TableExt::put(s, linkCompanion(profileId, ruleId, models::RuleScene::disabled, std::nullopt));
    });
}

QFuture<bool> RulesDao::delDisabledLink(std::int64_t profileId, std::int64_t ruleId) const
{
    return db_.worker()->submit<bool>([profileId, ruleId](Session &s) {
        Filter filter;
        filter.equals.emplace_back("id", textValue(linkKey(profileId, ruleId, models::RuleScene::disabled)));
        return TableExt::remove(s, Table::profileRuleLinks, filter) > 0;
    });
}

QFuture<std::int64_t> RulesDao::renameCustomRuleTarget(std::int64_t profileId, QString newTarget,
                                                       QString oldTarget) const
{
    return db_.worker()->submit<std::int64_t>([profileId, newTarget, oldTarget](Session &s) {
        const auto changed = s.connection.run(
            R"(UPDATE "rules" SET "rule_target" = ? WHERE "rule_target" = ? AND "id" IN )"
            R"((SELECT "rule_id" FROM "profile_rule_mapping" WHERE "profile_id" = ? AND "scene" = ?))",
            {textValue(newTarget), textValue(oldTarget), SqlValue(profileId), sceneValue(models::RuleScene::custom)});
        if (changed > 0)
            s.report(Table::rules, UpdateKind::update);
        return changed;
    });
}

void RulesDao::setWithBatch(Batch &batch, std::vector<Companion> rules, std::int64_t profileId) const
{
    const QStringList keys = freshKeys(static_cast<int>(rules.size()));
    std::vector<Companion> links;
    links.reserve(rules.size());
    for (std::size_t i = 0; i < rules.size(); ++i)
        links.push_back(linkCompanion(profileId, ruleIdOf(rules[i]), models::RuleScene::custom,
                                      keys.at(static_cast<qsizetype>(i))));
    batch.add([rules = std::move(rules), links = std::move(links), profileId](Session &s) {
        TableExt::putAll(s, rules);
        Filter scope;
        scope.equals.emplace_back("profile_id", SqlValue(profileId));
        scope.equals.emplace_back("scene", sceneValue(models::RuleScene::custom));
        TableExt::remove(s, Table::profileRuleLinks, scope);
        TableExt::putAll(s, links);
        deleteUnlinkedRules(s);
    });
}

void RulesDao::restoreWithBatch(Batch &batch, std::vector<Companion> rules,
                                std::vector<RawProfileRuleLink> links) const
{
    const QStringList keys = freshKeys(static_cast<int>(links.size()));
    std::vector<Companion> linkRows;
    Filter keepLinks;
    keepLinks.keyNotIn.emplace();
    for (std::size_t i = 0; i < links.size(); ++i) {
        const auto &l = links[i];
        linkRows.push_back(linkCompanion(l.profileId, l.ruleId, l.scene, keys.at(static_cast<qsizetype>(i))));
        keepLinks.keyNotIn->push_back(*linkRows.back().get("id"));
    }
    Filter keepRules;
    keepRules.keyNotIn.emplace();
    for (const Companion &rule : rules)
        keepRules.keyNotIn->push_back(SqlValue(ruleIdOf(rule)));
    batch.add([rules = std::move(rules), linkRows = std::move(linkRows), keepRules = std::move(keepRules),
               keepLinks = std::move(keepLinks)](Session &s) {
        TableExt::setAll(s, Table::rules, rules, keepRules, false);
        TableExt::setAll(s, Table::profileRuleLinks, linkRows, keepLinks, false);
    });
}

QFuture<void> RulesDao::resetOrders() const
{
    return db_.worker()->submit<void>([](Session &s) {
        Transaction transaction(s.connection);
        resetLinkOrders(s.connection, freshKeys);
        transaction.commit();
        s.report(Table::profileRuleLinks, UpdateKind::update);
    });
}

namespace {
QList<models::Rule> toRules(const std::vector<RuleRow> &rows)
{
    QList<models::Rule> out;
    out.reserve(static_cast<qsizetype>(rows.size()));
    for (const auto &row : rows)
        out.push_back(RawRuleExt::toRule(row.rule, row.order));
    return out;
}

std::vector<Companion> ruleCompanions(const QList<models::Rule> &rules)
{
    std::vector<Companion> out;
    out.reserve(static_cast<std::size_t>(rules.size()));
    for (const auto &rule : rules)
        out.push_back(RulesCompanionExt::toCompanion(rule));
    return out;
}
}  // namespace

Query<QList<models::Rule>> RulesDao::query(std::optional<std::int64_t> profileId,
                                           std::optional<models::RuleScene> scene) const
{
    return queryRows(profileId, scene).map(toRules);
}

Query<QList<models::Rule>> RulesDao::queryProfileAddedRules(std::int64_t profileId) const
{
    return query(profileId, models::RuleScene::added);
}

Query<QList<models::Rule>> RulesDao::queryProfileCustomRules(std::int64_t profileId) const
{
    return query(profileId, models::RuleScene::custom);
}

Query<QList<models::Rule>> RulesDao::queryProfileDisabledRules(std::int64_t profileId) const
{
    return query(profileId, models::RuleScene::disabled);
}

Query<QList<models::Rule>> RulesDao::queryAddedRules(std::int64_t profileId) const
{
    return queryAddedRows(profileId).map(toRules);
}

QFuture<std::int64_t> RulesDao::put(const models::Rule &rule, std::optional<std::int64_t> profileId,
                                    std::optional<models::RuleScene> scene) const
{
    return put(RuleWrite{RulesCompanionExt::toCompanion(rule), rule.order}, profileId, scene);
}

QFuture<std::int64_t> RulesDao::putProfileAddedRule(std::int64_t profileId, const models::Rule &rule) const
{
    return put(rule, profileId, models::RuleScene::added);
}

QFuture<std::int64_t> RulesDao::putProfileCustomRule(std::int64_t profileId, const models::Rule &rule) const
{
    return put(rule, profileId, models::RuleScene::custom);
}

void RulesDao::setWithBatch(Batch &batch, const QList<models::Rule> &rules, std::int64_t profileId) const
{
    setWithBatch(batch, ruleCompanions(rules), profileId);
}

void RulesDao::restoreWithBatch(Batch &batch, const QList<models::Rule> &rules,
                                const QList<models::ProfileRuleLink> &links) const
{
    std::vector<RawProfileRuleLink> rows;
    rows.reserve(static_cast<std::size_t>(links.size()));
    for (const auto &l : links)
        rows.push_back({models::ProfileRuleLinkExt::key(l), l.profileId, l.ruleId, l.scene, l.order});
    restoreWithBatch(batch, ruleCompanions(rules), std::move(rows));
}

}  // namespace quorvel::database
