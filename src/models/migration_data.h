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

    static constexpr auto kFields = std::tuple{
        field("configMap", &MigrationData::configMap),
        field("rules", &MigrationData::rules),
        field("scripts", &MigrationData::scripts),
        field("profiles", &MigrationData::profiles),
        field("links", &MigrationData::links),
        field("proxyGroups", &MigrationData::proxyGroups),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(MigrationData)
    // The settings map is summarised: it may hold secrets of older layouts.
    [[nodiscard]] QString toString() const;
};

} // namespace quorvel::models
