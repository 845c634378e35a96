#include "models/clash_config.h"

namespace quorvel::models {

namespace {

const Json *arrayField(const Json &object, std::string_view key)
{
    const Json *value = json::field(object, key);
    if (value != nullptr && !value->is_array())
        throw ReadError(std::string(key) + ": expected an array");
    return value;
}

// Providers and sub-rule sets are objects keyed by name; only the names, in
// the object's order, are kept.
QStringList namesOf(const Json &object, std::string_view key)
{
    QStringList names;
    if (const Json *value = json::field(object, key)) {
        for (auto it = json::toObject(*value, key).begin(); it != value->end(); ++it)
            names.append(QString::fromStdString(it.key()));
    }
    return names;
}

} // namespace

ClashConfig ClashConfig::fromJson(const Json &object)
{
    json::toObject(object, "configuration");
    ClashConfig config;
    if (const Json *groups = arrayField(object, "proxy-groups")) {
        for (const auto &group : *groups)
            config.proxyGroups.append(ProxyGroup::fromJson(json::toObject(group, "proxy-groups")));
    }
    if (const Json *rules = arrayField(object, "rules")) {
        for (const auto &line : *rules)
            config.rules.append(Rule::parse(json::toQString(line, "rules")));
    }
    if (const Json *proxies = arrayField(object, "proxies")) {
        for (const auto &proxy : *proxies)
            config.proxies.append(Proxy::fromJson(json::toObject(proxy, "proxies")));
    }
    config.proxyProviders = namesOf(object, "proxy-providers");
    config.ruleProviders = namesOf(object, "rule-providers");
    config.subRules = namesOf(object, "sub-rules");
    config.proxyTypeMap = json::readStringMap(object, "proxyTypeMap", {});
    return config;
}

void to_json(Json &j, const ClashConfig &value)
{
    j = recordJson(value);
}

CustomOverwriteDate CustomOverwriteDate::build(const QList<Proxy> &proxies, const QList<ProxyGroup> &proxyGroups,
                                               const QStringList &proxyProviders, const QStringList &subRules)
{
    CustomOverwriteDate data;
    data.proxies = proxies;
    data.proxyGroups = proxyGroups;
    for (const QString &name : proxyProviders)
        data.proxyProviders.insert(name);
    for (const QString &target : RuleTargetExt::baseTargets())
        data.ruleTargets.insert(target);
    for (const Proxy &proxy : proxies)
        data.ruleTargets.insert(proxy.name);
    for (const ProxyGroup &group : proxyGroups)
        data.ruleTargets.insert(group.name);
    for (const QString &name : subRules)
        data.subRules.insert(name);
    return data;
}

QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(ClashConfig)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(CustomOverwriteDate)

} // namespace quorvel::models
