#pragma once

// Mappers between the shared records and the rows and companions of the tables.
// Every companion made from a record has all of its fields present.

#include "database/rows.h"
#include "database/schema.h"
#include "models/profile.h"
#include "models/proxy_group.h"
#include "models/rule.h"

#include <optional>

namespace quorvel::database {

namespace ProfilesCompanionExt {
/// The profile's full row; `order` is the given index, else the profile's own.
[[nodiscard]] Companion toCompanion(const models::Profile &profile, std::optional<std::int64_t> order = std::nullopt);
}
namespace ScriptsCompanionExt {
[[nodiscard]] Companion toCompanion(const models::Script &script);
}
namespace RulesCompanionExt {
/// The rule's row; its order key lives on its link, not here.
[[nodiscard]] Companion toCompanion(const models::Rule &rule);
}
namespace ProfileRuleLinksCompanionExt {
/// Keyed by ProfileRuleLinkExt::key; `order` is the given key, else the link's own.
[[nodiscard]] Companion toCompanion(const models::ProfileRuleLink &link,
                                    const std::optional<QString> &order = std::nullopt);
}
namespace ProxyGroupsCompanionExt {
/// `profile_id` is the group's own when it has one, else the given one.
[[nodiscard]] Companion toCompanion(const models::ProxyGroup &group, std::optional<std::int64_t> profileId,
                                    const std::optional<QString> &order = std::nullopt);
}

namespace RawProfilExt {
[[nodiscard]] models::Profile toProfile(const RawProfile &row);
}
namespace RawScriptExt {
[[nodiscard]] models::Script toScript(const RawScript &row);
}
namespace RawRuleExt {
[[nodiscard]] models::Rule toRule(const RawRule &row, const std::optional<QString> &order);
}
namespace RawProfileRuleLinkExt {
[[nodiscard]] models::ProfileRuleLink toLink(const RawProfileRuleLink &row);
}
namespace RawProxyGroupExt {
/// Fails on a stored type that is none of the known group type names.
[[nodiscard]] models::ProxyGroup toProxyGroup(const RawProxyGroup &row);
}

/// The rule-line reader of the data model, for the version 1 upgrade.
[[nodiscard]] RawRule parseRuleLine(const QString &line, std::int64_t id);

}  // namespace quorvel::database
