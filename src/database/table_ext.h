#pragma once

// Statement helpers shared by every store. They run on the worker, inside or
// outside a transaction, and report each write for the watched queries. Table and
// column names come only from the fixed table descriptions; values are bound.

#include "database/schema.h"
#include "database/worker.h"

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel::database {

/// Equality conditions joined with AND; a NULL value matches NULL.
struct Filter {
    std::vector<std::pair<std::string_view, SqlValue>> equals;
    /// When set: and the primary key is not among these values.
    std::optional<std::vector<SqlValue>> keyNotIn;
};

namespace TableExt {
/// Quoted column list and table name from the fixed description.
[[nodiscard]] std::string quoted(std::string_view name);

/// Insert-on-conflict-update of the present columns keyed by the primary key;
/// returns the row id of the row written (inserted or updated).
std::int64_t put(Session &session, const Companion &values);
/// put() of every row, in order, without asking for row ids.
void putAll(Session &session, const std::vector<Companion> &rows);
/// Deletes the matching rows; returns how many were deleted.
std::int64_t remove(Session &session, Table table, const Filter &filter);
/// Upserts every companion, then deletes the rows outside the kept ids (or the
/// other way round with preDelete). Call inside a transaction.
void setAll(Session &session, Table table, const std::vector<Companion> &rows, const Filter &filter, bool preDelete);
/// Deletes every row whose primary key is not given by one of the rows.
[[nodiscard]] Filter keepIds(const std::vector<Companion> &rows);
/// COUNT(*) of the whole table; none when the count column reads as NULL.
std::optional<std::int64_t> count(Connection &connection, Table table);
}  // namespace TableExt

/// Statements collected on the caller's thread and run on the worker as one transaction.
class Batch {
public:
    void add(std::function<void(Session &)> statement) { statements_.push_back(std::move(statement)); }
    [[nodiscard]] bool empty() const { return statements_.empty(); }
    void run(Session &session) const;

private:
    std::vector<std::function<void(Session &)>> statements_;
};

}  // namespace quorvel::database
