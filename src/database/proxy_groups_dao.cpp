#include "database/proxy_groups_dao.h"


namespace quorvel::database {

Query<std::vector<RawProxyGroup>> ProxyGroupsDao::queryRows(std::int64_t profileId) const
{
    return {db_.worker(), {Table::proxyGroups}, [profileId](Connection &c) {
                std::vector<RawProxyGroup> out;
                for (const Row &row : c.query(
                         R"(SELECT * FROM "proxy_groups" WHERE "profile_id" = ? ORDER BY "order" IS NULL ASC, "order" ASC)",
                         {SqlValue(profileId)}))
                    out.push_back(RawProxyGroup::read(row));
                return out;
            }};
}

Query<std::int64_t> ProxyGroupsDao::count(std::int64_t profileId) const
{
    return {db_.worker(), {Table::proxyGroups}, [profileId](Connection &c) {
                const auto rows =
                    c.query(R"(SELECT COUNT(*) AS "c" FROM "proxy_groups" WHERE "profile_id" = ?)", {SqlValue(profileId)});
                if (rows.empty() || rows.front().at(0).isNull())
                    throw SqlError(1, "the count query returned no count");
                return rows.front().at(0).integer();
            }};
}

QFuture<std::int64_t> ProxyGroupsDao::order(Companion group) const
{
    return db_.put(std::move(group));
}

void ProxyGroupsDao::setAllWithBatch(std::optional<std::int64_t> profileId, Batch &batch,
                                     std::vector<Companion> groups) const
{
    const QStringList keys = freshKeys(static_cast<int>(groups.size()));
    for (std::size_t i = 0; i < groups.size(); ++i) {
        Companion &g = groups[i];
        g.set("order", SqlValue(keys.at(static_cast<qsizetype>(i)).toStdString()));
        const auto &own = g.get("profile_id");
        if (!own || own->isNull())
            g.set("profile_id", SqlValue::of(profileId));
    }
    Filter scope;
    if (profileId)
        scope.equals.emplace_back("profile_id", SqlValue(*profileId));
    batch.add([groups = std::move(groups), scope = std::move(scope)](Session &s) {
        TableExt::setAll(s, Table::proxyGroups, groups, scope, true);
    });
}

QFuture<std::int64_t> ProxyGroupsDao::renameProxies(std::int64_t profileId, QString newName, QString oldName) const
{
    // The member lists are decoded and compared entry by entry: a text replacement
    // inside the JSON could hit part of another name or an escaped form.
    return db_.worker()->submit<std::int64_t>([profileId, newName, oldName](Session &s) {
        Transaction transaction(s.connection);
        const auto rows = s.connection.query(
            R"(SELECT "id", "proxies" FROM "proxy_groups" WHERE "profile_id" = ? AND "proxies" IS NOT NULL)",
            {SqlValue(profileId)});
        std::int64_t changed = 0;
        for (const Row &row : rows) {
            QStringList members = converters::stringListFromText(row.at("proxies").text());
            bool touched = false;
            for (QString &m : members) {
                if (m == oldName) {
                    m = newName;
                    touched = true;
                }
            }
            if (!touched)
                continue;
            s.connection.run(R"(UPDATE "proxy_groups" SET "proxies" = ? WHERE "id" = ?)",
                             {SqlValue(converters::stringListToText(members)), row.at("id")});
            ++changed;
        }
        transaction.commit();
        if (changed > 0)
            s.report(Table::proxyGroups, UpdateKind::update);
        return changed;
    });
}

Query<QList<models::ProxyGroup>> ProxyGroupsDao::query(std::int64_t profileId) const
{
    return queryRows(profileId).map([](const std::vector<RawProxyGroup> &rows) {
        QList<models::ProxyGroup> out;
        out.reserve(static_cast<qsizetype>(rows.size()));
        for (const auto &row : rows)
            out.push_back(RawProxyGroupExt::toProxyGroup(row));
        return out;
    });
}

QFuture<std::int64_t> ProxyGroupsDao::order(std::int64_t profileId, const QString &orderKey,
                                            const models::ProxyGroup &group) const
{
    return order(ProxyGroupsCompanionExt::toCompanion(group, profileId, orderKey));
}

void ProxyGroupsDao::setAllWithBatch(std::optional<std::int64_t> profileId, Batch &batch,
                                     const QList<models::ProxyGroup> &groups) const
{
    std::vector<Companion> rows;
    rows.reserve(static_cast<std::size_t>(groups.size()));
    for (const auto &group : groups)
        rows.push_back(ProxyGroupsCompanionExt::toCompanion(group, profileId));
    setAllWithBatch(profileId, batch, std::move(rows));
}

}  // namespace quorvel::database
