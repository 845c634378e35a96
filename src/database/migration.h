#pragma once

// Building a new file and upgrading an older one to the current schema version.

#include "database/rows.h"
#include "database/sqlite.h"

#include <functional>

namespace quorvel::database {

inline constexpr int kSchemaVersion = 2;

/// Turns a stored rule line (version 1 kept whole lines) into a rule row.
using RuleLineParser = std::function<RawRule(const QString &line, std::int64_t id)>;

/// Order keys for a whole list: n ascending keys.
using KeysFor = std::function<QStringList(int n)>;

[[nodiscard]] int userVersion(Connection &connection);

/// Creates or upgrades the schema. Everything runs in one transaction together
/// with the new user version, so a failure leaves the file as it was and the
/// next start tries again from the first step.
void migrateSchema(Connection &connection, const RuleLineParser &parseRule, const KeysFor &keys);

/// Gives every rule link a fresh order key, turning the old descending order into
/// ascending order. Runs inside the caller's transaction; reports nothing.
void resetLinkOrders(Connection &connection, const KeysFor &keys);

}  // namespace quorvel::database
