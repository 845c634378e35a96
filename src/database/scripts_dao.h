#pragma once

#include "database/database.h"
#include "database/converters.h"
#include "database/rows.h"

#include <QList>

namespace quorvel::database {

/// Scripts in the table's own order (creation order for snowflake ids).
class ScriptsDao {
public:
    explicit ScriptsDao(Database &db) : db_(db) {}

    [[nodiscard]] Query<std::vector<RawScript>> queryRows() const;
    [[nodiscard]] Query<std::optional<RawScript>> getRow(std::int64_t id) const;
    void setAllWithBatch(Batch &batch, std::vector<Companion> scripts) const;
    [[nodiscard]] Query<QList<models::Script>> query() const;
    [[nodiscard]] Query<std::optional<models::Script>> get(std::int64_t id) const;
    void setAllWithBatch(Batch &batch, const QList<models::Script> &scripts) const;

private:
    Database &db_;
};

}  // namespace quorvel::database
