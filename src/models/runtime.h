// What the client reads from the core while it runs (proxies and groups, delay
// results, connections, traffic, providers), how each is read from the core's
// JSON, and the small display records several screens share.
//
// Readers throw ReadError on a missing required key, a value of the wrong
// type, an unknown spelling or a date-time that does not parse; they never
// return a partly filled record.
#pragma once

#include "models/callback.h"
#include "models/log_entry.h"
#include "models/profile.h"
#include "models/proxy.h"
#include "models/traffic_show.h"
#include "models/value_support.h"

#include <chrono>
#include <variant>

namespace quorvel::models {

// A JSON number that keeps whether it was an integer or a real, so that a
// sample written back keeps the kind the core sent. Compares by value
// (1 equals 1.0).
class Number {
public:
    Number() = default;
    Number(qint64 value) : m_value(value) {} // NOLINT(google-explicit-constructor)
    Number(int value) : m_value(qint64(value)) {} // NOLINT(google-explicit-constructor)
    Number(double value) : m_value(value) {} // NOLINT(google-explicit-constructor)

    [[nodiscard]] bool isInteger() const { return std::holds_alternative<qint64>(m_value); }
    [[nodiscard]] double toDouble() const
    {
        return isInteger() ? double(std::get<qint64>(m_value)) : std::get<double>(m_value);
    }
    // Integers as they are; reals cut toward zero (ReadError when out of range).
    [[nodiscard]] qint64 toInt() const;

    bool operator==(const Number &other) const;
    friend size_t qHash(const Number &n, size_t seed = 0) { return doubleHash(n.toDouble(), seed); }
    [[nodiscard]] QString toString() const;

    // Any JSON number; anything else throws ReadError naming `what`.
    [[nodiscard]] static Number fromJson(const Json &value, std::string_view what);

private:
    std::variant<qint64, double> m_value = qint64(0);
};
void to_json(Json &j, const Number &value);
[[nodiscard]] Number operator+(const Number &a, const Number &b);

// The core's answer to "getProxies". Empty (no proxies, empty `all`) stands
// for a missing answer.
struct ProxiesData {
    OrderedMap<QString, Json> proxies; // name to the core's object for it
    QStringList all;                   // names in the core's order

    static constexpr std::array<std::string_view, 2> kFieldNames{"proxies", "all"};
    static constexpr std::array<std::string_view, 2> kJsonKeys{"proxies", "all"};
    [[nodiscard]] auto fields() const { return std::tie(proxies, all); }
    QUORVEL_VALUE_RECORD(ProxiesData)
    [[nodiscard]] QString toString() const { return recordText("ProxiesData", kFieldNames, fields()); }

    [[nodiscard]] static ProxiesData fromJson(const Json &object);
};
void to_json(Json &j, const ProxiesData &value);

// One proxy group as the client shows it, its members as full proxy records.
struct Group {
    GroupType type = GroupType::Selector;
    QList<Proxy> all;
    std::optional<QString> now;
    std::optional<bool> hidden;
    std::optional<QString> testUrl;
    QString icon;
    QString name;

    static constexpr std::array<std::string_view, 7> kFieldNames{"type", "all", "now", "hidden", "testUrl", "icon",
                                                                 "name"};
    static constexpr std::array<std::string_view, 7> kJsonKeys{"type", "all", "now", "hidden", "testUrl", "icon",
                                                               "name"};
    [[nodiscard]] auto fields() const { return std::tie(type, all, now, hidden, testUrl, icon, name); }
    QUORVEL_VALUE_RECORD(Group)
    [[nodiscard]] QString toString() const { return recordText("Group", kFieldNames, fields()); }

    // "type" accepts the core's and the configuration's spellings in any case.
    [[nodiscard]] static Group fromJson(const Json &object);
};
// "type" in the core's configuration spelling ("select", "url-test", ...).
void to_json(Json &j, const Group &value);

namespace GroupExt {
// The name the group counts as selected, given the stored selection ("" for none).
[[nodiscard]] QString getCurrentSelectedName(const Group &group, const QString &proxyName);
} // namespace GroupExt

namespace GroupsExt {
// The first group with that name.
[[nodiscard]] std::optional<Group> getGroup(const QList<Group> &groups, const QString &groupName);
} // namespace GroupsExt

// The sort key of one proxy when proxies are sorted by delay.
struct DelayState {
    qint64 delay = 0; // > 0 measured, 0 no result, < 0 failed
    bool group = false;

    static constexpr std::array<std::string_view, 2> kFieldNames{"delay", "group"};
    [[nodiscard]] auto fields() const { return std::tie(delay, group); }
    QUORVEL_VALUE_RECORD(DelayState)
    [[nodiscard]] QString toString() const { return recordText("DelayState", kFieldNames, fields()); }
};

namespace DelayStateExt {
// Negative when `a` comes first: measured delays (smallest first), then no
// result, then failures (smallest first); at equal delays a group first.
[[nodiscard]] int compareTo(const DelayState &a, const DelayState &b);
} // namespace DelayStateExt

// One delay-test result.
struct Delay {
    QString name;
    QString url;
    std::optional<qint64> value; // milliseconds; negative for a failed test

    static constexpr std::array<std::string_view, 3> kFieldNames{"name", "url", "value"};
    static constexpr std::array<std::string_view, 3> kJsonKeys{"name", "url", "value"};
    [[nodiscard]] auto fields() const { return std::tie(name, url, value); }
    QUORVEL_VALUE_RECORD(Delay)
    [[nodiscard]] QString toString() const { return recordText("Delay", kFieldNames, fields()); }

    [[nodiscard]] static Delay fromJson(const Json &object);
};
void to_json(Json &j, const Delay &value);

// What the core knows of a connection. Texts default to "", lists to empty.
struct Metadata {
    qint64 uid = 0;
    QString network;
    QString sourceIP;
    QString sourcePort; // the core sends ports as text
    QString destinationIP;
    QString destinationPort;
    QString host;
    std::optional<DnsMode> dnsMode;
    QString process;
    QString processPath;
    QString remoteDestination;
    QStringList sourceGeoIP;
    QStringList destinationGeoIP;
    QString destinationIPASN;
    QString sourceIPASN;
    QString specialRules;
    QString specialProxy;

    static constexpr std::array<std::string_view, 17> kFieldNames{
        "uid", "network", "sourceIP", "sourcePort", "destinationIP", "destinationPort", "host", "dnsMode", "process",
        "processPath", "remoteDestination", "sourceGeoIP", "destinationGeoIP", "destinationIPASN", "sourceIPASN",
        "specialRules", "specialProxy"};
    static constexpr auto kJsonKeys = kFieldNames;
    [[nodiscard]] auto fields() const
    {
        return std::tie(uid, network, sourceIP, sourcePort, destinationIP, destinationPort, host, dnsMode, process,
                        processPath, remoteDestination, sourceGeoIP, destinationGeoIP, destinationIPASN, sourceIPASN,
                        specialRules, specialProxy);
    }
    QUORVEL_VALUE_RECORD(Metadata)
    [[nodiscard]] QString toString() const { return recordText("Metadata", kFieldNames, fields()); }

    [[nodiscard]] static Metadata fromJson(const Json &object);
};
void to_json(Json &j, const Metadata &value);

// One connection of the core.
struct TrackerInfo {
    QString id;
    qint64 upload = 0;
    qint64 download = 0;
    QDateTime start;
    Metadata metadata;
    QStringList chains;
    QString rule;
    QString rulePayload;
    std::optional<qint64> downloadSpeed;
    std::optional<qint64> uploadSpeed;

    static constexpr std::array<std::string_view, 10> kFieldNames{
        "id", "upload", "download", "start", "metadata", "chains", "rule", "rulePayload", "downloadSpeed",
        "uploadSpeed"};
    static constexpr auto kJsonKeys = kFieldNames;
    [[nodiscard]] auto fields() const
    {
        return std::tie(id, upload, download, start, metadata, chains, rule, rulePayload, downloadSpeed,
                        uploadSpeed);
    }
    QUORVEL_VALUE_RECORD(TrackerInfo)
    [[nodiscard]] QString toString() const { return recordText("TrackerInfo", kFieldNames, fields()); }

    [[nodiscard]] static TrackerInfo fromJson(const Json &object);
};
void to_json(Json &j, const TrackerInfo &value);

// A traffic sample (bytes per second) or a total (bytes).
struct Traffic {
    Number up;
    Number down;

    static constexpr std::array<std::string_view, 2> kFieldNames{"up", "down"};
    static constexpr std::array<std::string_view, 2> kJsonKeys{"up", "down"};
    [[nodiscard]] auto fields() const { return std::tie(up, down); }
    QUORVEL_VALUE_RECORD(Traffic)
    [[nodiscard]] QString toString() const { return recordText("Traffic", kFieldNames, fields()); }

    [[nodiscard]] static Traffic fromJson(const Json &object);
};
void to_json(Json &j, const Traffic &value);

namespace TrafficExt {
[[nodiscard]] Number speed(const Traffic &traffic);
// "↑ 1.5KB/s   ↓ 0B/s"
[[nodiscard]] QString speedText(const Traffic &traffic);
} // namespace TrafficExt

// A proxy or rule provider as the core reports it.
struct ExternalProvider {
    QString name;
    QString type;
    std::optional<QString> path;
    qint64 count = 0;
    std::optional<SubscriptionInfo> subscriptionInfo;
    QString vehicleType;
    QDateTime updateAt;

    static constexpr std::array<std::string_view, 7> kFieldNames{"name", "type", "path", "count", "subscriptionInfo",
                                                                 "vehicleType", "updateAt"};
    static constexpr std::array<std::string_view, 7> kJsonKeys{"name", "type", "path", "count", "subscription-info",
                                                               "vehicle-type", "update-at"};
    [[nodiscard]] auto fields() const { return std::tie(name, type, path, count, subscriptionInfo, vehicleType, updateAt); }
    QUORVEL_VALUE_RECORD(ExternalProvider)
    [[nodiscard]] QString toString() const { return recordText("ExternalProvider", kFieldNames, fields()); }

    // "subscription-info" is read in the core's form ("Upload", "Download", ...).
    [[nodiscard]] static ExternalProvider fromJson(const Json &object);
};
// "subscription-info" in SubscriptionInfo's own JSON form.
void to_json(Json &j, const ExternalProvider &value);

namespace ExternalProviderExt {
// "provider_" and the name: the key under which an update in progress is marked.
[[nodiscard]] QString updatingKey(const ExternalProvider &provider);
} // namespace ExternalProviderExt

// A file's size and age, read from the file system for display.
struct FileInfo {
    qint64 size = 0;
    QDateTime lastModified;

    static constexpr std::array<std::string_view, 2> kFieldNames{"size", "lastModified"};
    [[nodiscard]] auto fields() const { return std::tie(size, lastModified); }
    QUORVEL_VALUE_RECORD(FileInfo)
    [[nodiscard]] QString toString() const { return recordText("FileInfo", kFieldNames, fields()); }
};

// One failed update in the summary after updating all profiles or providers.
struct UpdatingMessage {
    QString label;
    QString message;

    static constexpr std::array<std::string_view, 2> kFieldNames{"label", "message"};
    [[nodiscard]] auto fields() const { return std::tie(label, message); }
    QUORVEL_VALUE_RECORD(UpdatingMessage)
    [[nodiscard]] QString toString() const { return recordText("UpdatingMessage", kFieldNames, fields()); }
};

// An icon button of an app bar or sheet header. The icon is the name of a
// Material Symbols glyph.
struct IconButtonData {
    QString icon;
    Callback<void()> onPressed;

    static constexpr std::array<std::string_view, 2> kFieldNames{"icon", "onPressed"};
    [[nodiscard]] auto fields() const { return std::tie(icon, onPressed); }
    QUORVEL_VALUE_RECORD(IconButtonData)
    [[nodiscard]] QString toString() const { return recordText("IconButtonData", kFieldNames, fields()); }
};

// The optional button of a toast: its label and what it runs.
struct MessageActionState {
    QString label;
    Callback<void()> onPressed;

    static constexpr std::array<std::string_view, 2> kFieldNames{"label", "onPressed"};
    [[nodiscard]] auto fields() const { return std::tie(label, onPressed); }
    QUORVEL_VALUE_RECORD(MessageActionState)
    [[nodiscard]] QString toString() const { return recordText("MessageActionState", kFieldNames, fields()); }
};

// One toast of the toast queue.
struct CommonMessage {
    QString id; // a random UUID version 4
    QString text;
    std::chrono::microseconds duration = std::chrono::seconds(3);
    std::optional<MessageActionState> actionState;

    static constexpr std::array<std::string_view, 4> kFieldNames{"id", "text", "duration", "actionState"};
    [[nodiscard]] auto fields() const { return std::tie(id, text, duration, actionState); }
    QUORVEL_VALUE_RECORD(CommonMessage)
    [[nodiscard]] QString toString() const { return recordText("CommonMessage", kFieldNames, fields()); }
};

// One input of the add-or-edit dialog of the list and map input pages.
struct Field {
    using Validator = Callback<std::optional<QString>(const QString &)>; // error text, none when valid

    QString label;
    QString value; // initial value, "" when adding
    std::optional<Validator> validator;

    static constexpr std::array<std::string_view, 3> kFieldNames{"label", "value", "validator"};
    [[nodiscard]] auto fields() const { return std::tie(label, value, validator); }
    QUORVEL_VALUE_RECORD(Field)
    [[nodiscard]] QString toString() const { return recordText("Field", kFieldNames, fields()); }
};

// The answer of a public-IP lookup.
struct IpInfo {
    QString ip;
    QString countryCode;

    static constexpr std::array<std::string_view, 2> kFieldNames{"ip", "countryCode"};
    [[nodiscard]] auto fields() const { return std::tie(ip, countryCode); }
    QUORVEL_VALUE_RECORD(IpInfo)
    [[nodiscard]] QString toString() const { return recordText("IpInfo", kFieldNames, fields()); }
};

namespace ItemPositionExt {
// The place of the item at `index` among the items not in `skipped`.
[[nodiscard]] ItemPosition calculateVisualPosition(qsizetype index, const QStringList &items,
                                                   const QSet<QString> &skipped);
} // namespace ItemPositionExt

} // namespace quorvel::models
