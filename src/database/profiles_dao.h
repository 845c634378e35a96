#pragma once

#include "database/database.h"
#include "database/converters.h"
#include "database/rows.h"

#include <QList>

namespace quorvel::database {

/// The profile list, in the user's order (`order` ascending, unordered rows last,
/// then by id, which for snowflake ids is the order of creation).
class ProfilesDao {
public:
    explicit ProfilesDao(Database &db) : db_(db) {}

    [[nodiscard]] Query<std::vector<RawProfile>> queryRows() const;
    [[nodiscard]] Query<QList<models::Profile>> query() const;
    QFuture<void> setAll(const QList<models::Profile> &profiles) const;
    void setAllWithBatch(Batch &batch, const QList<models::Profile> &profiles) const;
    /// One batch of its own: see setAllWithBatch.
    QFuture<void> setAll(std::vector<Companion> profiles) const;
    /// The table then holds exactly these profiles, each with `order` = its index.
    /// Rows that keep their id are updated in place, so their links survive.
    void setAllWithBatch(Batch &batch, std::vector<Companion> profiles) const;
    QFuture<void> putAll(std::vector<Companion> profiles) const;
    void putAllWithBatch(Batch &batch, std::vector<Companion> profiles) const;

private:
    Database &db_;
};

}  // namespace quorvel::database
