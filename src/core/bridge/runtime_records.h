#pragma once
// The run-time values the bridge hands to its callers, with readers that follow the
// core's JSON keys. Readers throw models::ReadError on a value of the wrong shape.
#include "enum/enums.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace quorvel::core {

using json = nlohmann::ordered_json;

struct Proxy
{
    QString name;
    QString type;
    std::optional<QString> now;
    bool operator==(const Proxy &) const = default;
};

struct Group
{
    models::GroupType type = models::GroupType::Selector;
    std::vector<Proxy> all;
    std::optional<QString> now;
    std::optional<bool> hidden;
    std::optional<QString> testUrl;
    QString icon;
    QString name;
    bool operator==(const Group &) const = default;
};

struct Delay
{
    QString name;
    QString url;
    std::optional<int> value;
    bool operator==(const Delay &) const = default;
};

struct Traffic
{
    double up = 0;
    double down = 0;
    bool operator==(const Traffic &) const = default;
};

struct Log
{
    models::LogLevel logLevel = models::LogLevel::info;
    QString payload;
    QString dateTime;
    bool operator==(const Log &) const = default;
};

// A connection of the core. The reader checks the required keys; the metadata object
// is kept as the core sent it.
struct TrackerInfo
{
    QString id;
    qint64 upload = 0;
    qint64 download = 0;
    QDateTime start;
    json metadata;
    QStringList chains;
    QString rule;
    QString rulePayload;
    std::optional<qint64> downloadSpeed;
    std::optional<qint64> uploadSpeed;
    bool operator==(const TrackerInfo &) const = default;
};

struct ExternalProvider
{
    QString name;
    QString type;
    std::optional<QString> path;
    qint64 count = 0;
    std::optional<json> subscriptionInfo;
    QString vehicleType;
    QDateTime updateAt;
    bool operator==(const ExternalProvider &) const = default;
};

struct ProxiesData
{
    json proxies = json::object();
    std::vector<QString> all;
};

[[nodiscard]] Proxy readProxy(const json &object);
[[nodiscard]] Group readGroup(const json &object);
[[nodiscard]] Delay readDelay(const json &object);
[[nodiscard]] Traffic readTraffic(const json &object);
// Stamps the entry with the local time of reading ("yyyy-MM-dd HH:mm:ss").
[[nodiscard]] Log readLog(const json &object);
[[nodiscard]] TrackerInfo readTrackerInfo(const json &object);
[[nodiscard]] ExternalProvider readExternalProvider(const json &object);
[[nodiscard]] ProxiesData readProxiesData(json object);
// "Log(logLevel: LogLevel.<name>, payload: <text>, dateTime: <time>)"
[[nodiscard]] QString logText(const Log &log);

[[nodiscard]] json writeDelay(const Delay &delay);

// The name a group counts as selected, given the user's stored choice ("" for none).
[[nodiscard]] QString currentSelectedName(const Group &group, const QString &storedChoice);

} // namespace quorvel::core
