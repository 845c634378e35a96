// What the conversion of old stored data hands to the start-up: the settings
// map in the present layout plus the database rows to restore.
#pragma once

#include "models/profile.h"
#include "models/proxy_group.h"
#include "models/rule.h"

namespace quorvel::models {

struct MigrationData {
    std::optional<Json> configMap; // the settings object; none without stored settings
    QList<Rule> rules;
    QList<Script> scripts;
    QList<Profile> profiles;
    QList<ProfileRuleLink> links;
    QList<ProxyGroup> proxyGroups;

    static constexpr std::array<std::string_view, 6> kFieldNames{"configMap", "rules",  "scripts",
                                                                 "profiles",  "links",  "proxyGroups"};
    [[nodiscard]] auto fields() const { return std::tie(configMap, rules, scripts, profiles, links, proxyGroups); }
    QUORVEL_VALUE_RECORD(MigrationData)
    // The settings map is summarised: it may hold secrets of older layouts.
    [[nodiscard]] QString toString() const;
};

} // namespace quorvel::models
