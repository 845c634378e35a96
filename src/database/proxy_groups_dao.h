#pragma once

#include "database/database.h"
#include "database/converters.h"
#include "database/rows.h"

#include <QList>

namespace quorvel::database {

/// The custom proxy groups of each profile, in order-key order (unkeyed last).
class ProxyGroupsDao {
public:
    explicit ProxyGroupsDao(Database &db) : db_(db) {}

    [[nodiscard]] Query<std::vector<RawProxyGroup>> queryRows(std::int64_t profileId) const;
    [[nodiscard]] Query<std::int64_t> count(std::int64_t profileId) const;
    /// Rewrites the whole group with a new order key; yields its row id.
    QFuture<std::int64_t> order(Companion group) const;
    /// Replaces the groups of one profile, or of every profile without an id;
    /// list order becomes display order.
    void setAllWithBatch(std::optional<std::int64_t> profileId, Batch &batch, std::vector<Companion> groups) const;
    [[nodiscard]] Query<QList<models::ProxyGroup>> query(std::int64_t profileId) const;
    QFuture<std::int64_t> order(std::int64_t profileId, const QString &orderKey, const models::ProxyGroup &group) const;
    void setAllWithBatch(std::optional<std::int64_t> profileId, Batch &batch,
                         const QList<models::ProxyGroup> &groups) const;
    /// Renames one member in every group of the profile; yields the groups changed.
    QFuture<std::int64_t> renameProxies(std::int64_t profileId, QString newName, QString oldName) const;

private:
    Database &db_;
};

}  // namespace quorvel::database
