// The part of a profile's configuration the client reads for itself: its
// groups, rules, proxies by name and type, and the names of its providers and
// sub-rule sets. The core parses the profile file; this is read from the JSON
// object it returns.
#pragma once

#include "models/proxy.h"
#include "models/proxy_group.h"
#include "models/record_fields.h"
#include "models/rule.h"
#include "models/value_support.h"

namespace quorvel::models {

struct ClashConfig {
    QList<ProxyGroup> proxyGroups;
    QList<Rule> rules;
    QList<Proxy> proxies;
    QStringList proxyProviders;
    QStringList ruleProviders;
    QStringList subRules;
    StringMap proxyTypeMap; // proxy or group name to its type; not part of a profile file

    static constexpr auto kFields = std::tuple{
        field("proxyGroups", "proxy-groups", &ClashConfig::proxyGroups),
        field("rules", &ClashConfig::rules),
        field("proxies", &ClashConfig::proxies),
        field("proxyProviders", "proxy-providers", &ClashConfig::proxyProviders),
        field("ruleProviders", "rule-providers", &ClashConfig::ruleProviders),
        field("subRules", "sub-rules", &ClashConfig::subRules),
        field("proxyTypeMap", &ClashConfig::proxyTypeMap),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(ClashConfig)
    [[nodiscard]] QString toString() const;

    // Reads the core's JSON object of a profile (its "rule" key already
    // renamed "rules"). Every rule line gets a new snowflake id. A value of
    // the wrong type or a rule line that fails throws; nothing is partly read.
    [[nodiscard]] static ClashConfig fromJson(const Json &object);
};
// Not the form the reader takes: rules are written as objects and the
// providers as name lists.
void to_json(Json &j, const ClashConfig &value);

// The choices the custom-override editors offer for one profile.
struct CustomOverwriteDate {
    QList<Proxy> proxies;
    QList<ProxyGroup> proxyGroups;
    StringSet proxyProviders;
    StringSet ruleTargets;
    StringSet subRules;

    static constexpr auto kFields = std::tuple{
        field("proxies", &CustomOverwriteDate::proxies),
        field("proxyGroups", &CustomOverwriteDate::proxyGroups),
        field("proxyProviders", &CustomOverwriteDate::proxyProviders),
        field("ruleTargets", &CustomOverwriteDate::ruleTargets),
        field("subRules", &CustomOverwriteDate::subRules),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(CustomOverwriteDate)
    [[nodiscard]] QString toString() const;

    // ruleTargets: DIRECT and REJECT, then the proxies' names, then the
    // groups' names, each name once at its first place.
    [[nodiscard]] static CustomOverwriteDate build(const QList<Proxy> &proxies, const QList<ProxyGroup> &proxyGroups,
                                                   const QStringList &proxyProviders, const QStringList &subRules);
};

} // namespace quorvel::models
