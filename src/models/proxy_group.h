// One proxy group: as read from a profile's configuration, and as a custom
// group the user keeps for a profile (a stored row, written into the final
// core configuration through its JSON form, hence the core's own keys).
#pragma once

#include "models/record_fields.h"
#include "models/value_support.h"

namespace quorvel::models {

struct ProxyGroup {
    std::optional<qint64> profileId; // owner of a stored custom group
    qint64 id = -1;                  // -1: made in an editor and never saved
    QString name;
    GroupType type = GroupType::Selector;
    std::optional<QStringList> proxies;
    std::optional<QStringList> use;
    std::optional<qint64> interval;
    std::optional<bool> lazy;
    std::optional<bool> disableUDP;
    std::optional<QString> url;
    std::optional<qint64> timeout;
    std::optional<qint64> maxFailedTimes;
    std::optional<QString> filter;
    std::optional<QString> excludeFilter;
    std::optional<QString> excludeType;
    std::optional<QString> expectedStatus;
    std::optional<bool> includeAll;
    std::optional<bool> includeAllProxies;
    std::optional<bool> includeAllProviders;
    std::optional<bool> hidden;
    std::optional<QString> icon;
    std::optional<QString> order; // fractional order key among the profile's custom groups

    static constexpr auto kFields = std::tuple{
        field("profileId", &ProxyGroup::profileId),
        field("id", &ProxyGroup::id),
        field("name", &ProxyGroup::name),
        field("type", &ProxyGroup::type),
        field("proxies", &ProxyGroup::proxies),
        field("use", &ProxyGroup::use),
        field("interval", &ProxyGroup::interval),
        field("lazy", &ProxyGroup::lazy),
        field("disableUDP", "disable-udp", &ProxyGroup::disableUDP),
        field("url", &ProxyGroup::url),
        field("timeout", &ProxyGroup::timeout),
        field("maxFailedTimes", "max-failed-times", &ProxyGroup::maxFailedTimes),
        field("filter", &ProxyGroup::filter),
        field("excludeFilter", "exclude-filter", &ProxyGroup::excludeFilter),
        field("excludeType", "exclude-type", &ProxyGroup::excludeType),
        field("expectedStatus", "expected-status", &ProxyGroup::expectedStatus),
        field("includeAll", "include-all", &ProxyGroup::includeAll),
        field("includeAllProxies", "include-all-proxies", &ProxyGroup::includeAllProxies),
        field("includeAllProviders", "include-all-providers", &ProxyGroup::includeAllProviders),
        field("hidden", &ProxyGroup::hidden),
        field("icon", &ProxyGroup::icon),
        field("order", &ProxyGroup::order),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(ProxyGroup)
    [[nodiscard]] QString toString() const;

    // "type" must be one of the core's names ("select", "url-test", ...);
    // without "id" the group gets a new snowflake id. Throws ReadError on any
    // value of the wrong type.
    [[nodiscard]] static ProxyGroup fromJson(const Json &object);
};
// All 22 keys in declaration order, unset values as null, "type" in the
// core's spelling.
void to_json(Json &j, const ProxyGroup &value);

} // namespace quorvel::models
