#include "models/proxy_group.h"

#include "common/ids/snowflake.h"

namespace quorvel::models {

namespace {

std::optional<bool> readOptBool(const Json &object, std::string_view key)
{
    const Json *value = json::field(object, key);
    if (value == nullptr)
        return std::nullopt;
    return json::toBool(*value, key);
}

std::optional<QStringList> readOptStringList(const Json &object, std::string_view key)
{
    const Json *value = json::field(object, key);
    if (value == nullptr)
        return std::nullopt;
    return json::toStringList(*value, key);
}

} // namespace

ProxyGroup ProxyGroup::fromJson(const Json &object)
{
    json::toObject(object, "proxy group");
    ProxyGroup group;
    group.profileId = json::readOptInt(object, "profileId");
    group.id = common::snowflake().buildId(json::readOptInt(object, "id"));
    group.name = json::requireString(object, "name");
    const Json *type = json::field(object, "type");
    if (type == nullptr)
        throw ReadError("type: required");
    group.type = json::toEnum<GroupType>(*type, "type");
    group.proxies = readOptStringList(object, "proxies");
    group.use = readOptStringList(object, "use");
    group.interval = json::readOptInt(object, "interval");
    group.lazy = readOptBool(object, "lazy");
    group.disableUDP = readOptBool(object, "disable-udp");
    group.url = json::readOptString(object, "url");
    group.timeout = json::readOptInt(object, "timeout");
    group.maxFailedTimes = json::readOptInt(object, "max-failed-times");
    group.filter = json::readOptString(object, "filter");
    group.excludeFilter = json::readOptString(object, "exclude-filter");
    group.excludeType = json::readOptString(object, "exclude-type");
    group.expectedStatus = json::readOptString(object, "expected-status");
    group.includeAll = readOptBool(object, "include-all");
    group.includeAllProxies = readOptBool(object, "include-all-proxies");
    group.includeAllProviders = readOptBool(object, "include-all-providers");
    group.hidden = readOptBool(object, "hidden");
    group.icon = json::readOptString(object, "icon");
    group.order = json::readOptString(object, "order");
    return group;
}

void to_json(Json &j, const ProxyGroup &value)
{
    j = recordJson(value);
}

QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(ProxyGroup)

} // namespace quorvel::models
