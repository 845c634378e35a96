// One proxy group: as read from a profile's configuration, and as a custom
// group the user keeps for a profile (a stored row, written into the final
// core configuration through its JSON form, hence the core's own keys).
#pragma once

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

    static constexpr std::array<std::string_view, 22> kFieldNames{
        "profileId", "id", "name", "type", "proxies", "use", "interval", "lazy", "disableUDP", "url", "timeout",
        "maxFailedTimes", "filter", "excludeFilter", "excludeType", "expectedStatus", "includeAll",
        "includeAllProxies", "includeAllProviders", "hidden", "icon", "order"};
    static constexpr std::array<std::string_view, 22> kJsonKeys{
        "profileId", "id", "name", "type", "proxies", "use", "interval", "lazy", "disable-udp", "url", "timeout",
        "max-failed-times", "filter", "exclude-filter", "exclude-type", "expected-status", "include-all",
        "include-all-proxies", "include-all-providers", "hidden", "icon", "order"};
    [[nodiscard]] auto fields() const
    {
        return std::tie(profileId, id, name, type, proxies, use, interval, lazy, disableUDP, url, timeout,
                        maxFailedTimes, filter, excludeFilter, excludeType, expectedStatus, includeAll,
                        includeAllProxies, includeAllProviders, hidden, icon, order);
    }
    QUORVEL_VALUE_RECORD(ProxyGroup)
    [[nodiscard]] QString toString() const { return recordText("ProxyGroup", kFieldNames, fields()); }

    // "type" must be one of the core's names ("select", "url-test", ...);
    // without "id" the group gets a new snowflake id. Throws ReadError on any
    // value of the wrong type.
    [[nodiscard]] static ProxyGroup fromJson(const Json &object);
};
// All 22 keys in declaration order, unset values as null, "type" in the
// core's spelling.
void to_json(Json &j, const ProxyGroup &value);

} // namespace quorvel::models
