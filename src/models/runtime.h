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
#include "models/record_fields.h"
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

    static constexpr auto kFields = std::tuple{
        field("proxies", &ProxiesData::proxies),
        field("all", &ProxiesData::all),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(ProxiesData)
    [[nodiscard]] QString toString() const;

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

    static constexpr auto kFields = std::tuple{
        field("type", &Group::type),
        field("all", &Group::all),
        field("now", &Group::now),
        field("hidden", &Group::hidden),
        field("testUrl", &Group::testUrl),
        field("icon", &Group::icon),
        field("name", &Group::name),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(Group)
    [[nodiscard]] QString toString() const;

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

    static constexpr auto kFields = std::tuple{
        field("delay", &DelayState::delay),
        field("group", &DelayState::group),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(DelayState)
    [[nodiscard]] QString toString() const;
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

    static constexpr auto kFields = std::tuple{
        field("name", &Delay::name),
        field("url", &Delay::url),
        field("value", &Delay::value),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(Delay)
    [[nodiscard]] QString toString() const;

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

    static constexpr auto kFields = std::tuple{
        field("uid", &Metadata::uid),
        field("network", &Metadata::network),
        field("sourceIP", &Metadata::sourceIP),
        field("sourcePort", &Metadata::sourcePort),
        field("destinationIP", &Metadata::destinationIP),
        field("destinationPort", &Metadata::destinationPort),
        field("host", &Metadata::host),
        field("dnsMode", &Metadata::dnsMode),
        field("process", &Metadata::process),
        field("processPath", &Metadata::processPath),
        field("remoteDestination", &Metadata::remoteDestination),
        field("sourceGeoIP", &Metadata::sourceGeoIP),
        field("destinationGeoIP", &Metadata::destinationGeoIP),
        field("destinationIPASN", &Metadata::destinationIPASN),
        field("sourceIPASN", &Metadata::sourceIPASN),
        field("specialRules", &Metadata::specialRules),
        field("specialProxy", &Metadata::specialProxy),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(Metadata)
    [[nodiscard]] QString toString() const;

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

    static constexpr auto kFields = std::tuple{
        field("id", &TrackerInfo::id),
        field("upload", &TrackerInfo::upload),
        field("download", &TrackerInfo::download),
        field("start", &TrackerInfo::start),
        field("metadata", &TrackerInfo::metadata),
        field("chains", &TrackerInfo::chains),
        field("rule", &TrackerInfo::rule),
        field("rulePayload", &TrackerInfo::rulePayload),
        field("downloadSpeed", &TrackerInfo::downloadSpeed),
        field("uploadSpeed", &TrackerInfo::uploadSpeed),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(TrackerInfo)
    [[nodiscard]] QString toString() const;

    [[nodiscard]] static TrackerInfo fromJson(const Json &object);
};
void to_json(Json &j, const TrackerInfo &value);

// A traffic sample (bytes per second) or a total (bytes).
struct Traffic {
    Number up;
    Number down;

    static constexpr auto kFields = std::tuple{
        field("up", &Traffic::up),
        field("down", &Traffic::down),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(Traffic)
    [[nodiscard]] QString toString() const;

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

    static constexpr auto kFields = std::tuple{
        field("name", &ExternalProvider::name),
        field("type", &ExternalProvider::type),
        field("path", &ExternalProvider::path),
        field("count", &ExternalProvider::count),
        field("subscriptionInfo", "subscription-info", &ExternalProvider::subscriptionInfo),
        field("vehicleType", "vehicle-type", &ExternalProvider::vehicleType),
        field("updateAt", "update-at", &ExternalProvider::updateAt),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(ExternalProvider)
    [[nodiscard]] QString toString() const;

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

    static constexpr auto kFields = std::tuple{
        field("size", &FileInfo::size),
        field("lastModified", &FileInfo::lastModified),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(FileInfo)
    [[nodiscard]] QString toString() const;
};

// One failed update in the summary after updating all profiles or providers.
struct UpdatingMessage {
    QString label;
    QString message;

    static constexpr auto kFields = std::tuple{
        field("label", &UpdatingMessage::label),
        field("message", &UpdatingMessage::message),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(UpdatingMessage)
    [[nodiscard]] QString toString() const;
};

// An icon button of an app bar or sheet header. The icon is the name of a
// Material Symbols glyph.
struct IconButtonData {
    QString icon;
    Callback<void()> onPressed;

    static constexpr auto kFields = std::tuple{
        field("icon", &IconButtonData::icon),
        field("onPressed", &IconButtonData::onPressed),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(IconButtonData)
    [[nodiscard]] QString toString() const;
};

// The optional button of a toast: its label and what it runs.
struct MessageActionState {
    QString label;
    Callback<void()> onPressed;

    static constexpr auto kFields = std::tuple{
        field("label", &MessageActionState::label),
        field("onPressed", &MessageActionState::onPressed),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(MessageActionState)
    [[nodiscard]] QString toString() const;
};

// One toast of the toast queue.
struct CommonMessage {
    QString id; // a random UUID version 4
    QString text;
    std::chrono::microseconds duration = std::chrono::seconds(3);
    std::optional<MessageActionState> actionState;

    static constexpr auto kFields = std::tuple{
        field("id", &CommonMessage::id),
        field("text", &CommonMessage::text),
        field("duration", &CommonMessage::duration),
        field("actionState", &CommonMessage::actionState),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(CommonMessage)
    [[nodiscard]] QString toString() const;
};

// One input of the add-or-edit dialog of the list and map input pages.
struct Field {
    using Validator = Callback<std::optional<QString>(const QString &)>; // error text, none when valid

    QString label;
    QString value; // initial value, "" when adding
    std::optional<Validator> validator;

    static constexpr auto kFields = std::tuple{
        field("label", &Field::label),
        field("value", &Field::value),
        field("validator", &Field::validator),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(Field)
    [[nodiscard]] QString toString() const;
};

// The answer of a public-IP lookup.
struct IpInfo {
    QString ip;
    QString countryCode;

    static constexpr auto kFields = std::tuple{
        field("ip", &IpInfo::ip),
        field("countryCode", &IpInfo::countryCode),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(IpInfo)
    [[nodiscard]] QString toString() const;
};

namespace ItemPositionExt {
// The place of the item at `index` among the items not in `skipped`.
[[nodiscard]] ItemPosition calculateVisualPosition(qsizetype index, const QStringList &items,
                                                   const QSet<QString> &skipped);
} // namespace ItemPositionExt

} // namespace quorvel::models
