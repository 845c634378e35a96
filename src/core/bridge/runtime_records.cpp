#include "core/bridge/runtime_records.h"

#include <cmath>

namespace quorvel::core {
using models::ReadError;

namespace {
QString text(const json &v) { return QString::fromStdString(v.get<std::string>()); }

const json *find(const json &object, const char *key)
{
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

QString requiredText(const json &object, const char *key)
{
    const json *v = find(object, key);
    if (!v || !v->is_string())
        throw ReadError(std::string("\"") + key + "\" must be a text");
    return text(*v);
}

std::optional<QString> optionalText(const json &object, const char *key)
{
    const json *v = find(object, key);
    if (!v)
        return std::nullopt;
    if (!v->is_string())
        throw ReadError(std::string("\"") + key + "\" must be a text");
    return text(*v);
}

std::optional<qint64> optionalInteger(const json &object, const char *key)
{
    const json *v = find(object, key);
    if (!v)
        return std::nullopt;
    if (!v->is_number())
        throw ReadError(std::string("\"") + key + "\" must be a number");
    if (v->is_number_float()) {
        const double d = v->get<double>();
        if (!std::isfinite(d) || std::fabs(d) > 9.0e18)
            throw ReadError(std::string("\"") + key + "\" is out of range");
        return static_cast<qint64>(std::trunc(d));
    }
    if (v->is_number_unsigned() && v->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
        throw ReadError(std::string("\"") + key + "\" is out of range");
    return v->get<qint64>();
}

double optionalNumber(const json &object, const char *key)
{
    const json *v = find(object, key);
    if (!v)
        return 0;
    if (!v->is_number())
        throw ReadError(std::string("\"") + key + "\" must be a number");
    return v->get<double>();
}

QDateTime requiredDate(const json &object, const char *key)
{
    const QString value = requiredText(object, key);
    QDateTime date = QDateTime::fromString(value, Qt::ISODateWithMs);
    if (!date.isValid())
        date = QDateTime::fromString(value, Qt::ISODate);
    if (!date.isValid())
        throw ReadError(std::string("\"") + key + "\" is not an ISO 8601 date-time");
    return date;
}

void requireObject(const json &object, const char *what)
{
    if (!object.is_object())
        throw ReadError(std::string(what) + " must be an object");
}
} // namespace

Proxy readProxy(const json &object)
{
    requireObject(object, "proxy");
    return Proxy{requiredText(object, "name"), requiredText(object, "type"), optionalText(object, "now")};
}

Group readGroup(const json &object)
{
    requireObject(object, "group");
    Group group;
    group.type = models::GroupTypeExtension::parse(requiredText(object, "type"));
    if (const json *all = find(object, "all")) {
        if (!all->is_array())
            throw ReadError("\"all\" must be a list");
        group.all.reserve(all->size());
        for (const auto &member : *all)
            group.all.push_back(readProxy(member));
    }
    group.now = optionalText(object, "now");
    if (const json *hidden = find(object, "hidden")) {
        if (!hidden->is_boolean())
            throw ReadError("\"hidden\" must be a boolean");
        group.hidden = hidden->get<bool>();
    }
    group.testUrl = optionalText(object, "testUrl");
    group.icon = optionalText(object, "icon").value_or(QString());
    group.name = requiredText(object, "name");
    return group;
}

Delay readDelay(const json &object)
{
    requireObject(object, "delay");
    Delay delay{requiredText(object, "name"), requiredText(object, "url"), std::nullopt};
    if (const auto value = optionalInteger(object, "value"))
        delay.value = static_cast<int>(std::clamp<qint64>(*value, INT32_MIN, INT32_MAX));
    return delay;
}

json writeDelay(const Delay &delay)
{
    json out = json::object();
    out["name"] = delay.name.toStdString();
    out["url"] = delay.url.toStdString();
    out["value"] = delay.value ? json(*delay.value) : json();
    return out;
}

Traffic readTraffic(const json &object)
{
    requireObject(object, "traffic");
    return Traffic{optionalNumber(object, "up"), optionalNumber(object, "down")};
}

Log readLog(const json &object)
{
    requireObject(object, "log");
    Log log;
    if (const auto level = optionalText(object, "LogLevel")) {
        const auto parsed = models::enumFromJson<models::LogLevel>(level->toStdString());
        if (!parsed)
            throw ReadError("unknown log level");
        log.logLevel = *parsed;
    }
    log.payload = optionalText(object, "Payload").value_or(QString());
    log.dateTime = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return log;
}

QString logText(const Log &log)
{
    return QStringLiteral("Log(logLevel: LogLevel.%1, payload: %2, dateTime: %3)")
        .arg(QString::fromUtf8(models::enumName(log.logLevel)), log.payload, log.dateTime);
}

TrackerInfo readTrackerInfo(const json &object)
{
    requireObject(object, "connection");
    TrackerInfo info;
    info.id = requiredText(object, "id");
    info.upload = optionalInteger(object, "upload").value_or(0);
    info.download = optionalInteger(object, "download").value_or(0);
    info.start = requiredDate(object, "start");
    const json *metadata = find(object, "metadata");
    if (!metadata || !metadata->is_object())
        throw ReadError("\"metadata\" must be an object");
    info.metadata = *metadata;
    const json *chains = find(object, "chains");
    if (!chains || !chains->is_array())
        throw ReadError("\"chains\" must be a list");
    for (const auto &chain : *chains) {
        if (!chain.is_string())
            throw ReadError("\"chains\" must hold texts");
        info.chains.push_back(text(chain));
    }
    info.rule = requiredText(object, "rule");
    info.rulePayload = requiredText(object, "rulePayload");
    info.downloadSpeed = optionalInteger(object, "downloadSpeed");
    info.uploadSpeed = optionalInteger(object, "uploadSpeed");
    return info;
}

ExternalProvider readExternalProvider(const json &object)
{
    requireObject(object, "provider");
    ExternalProvider provider;
    provider.name = requiredText(object, "name");
    provider.type = requiredText(object, "type");
    provider.path = optionalText(object, "path");
    const auto count = optionalInteger(object, "count");
    if (!count)
        throw ReadError("\"count\" is required");
    provider.count = *count;
    if (const json *info = find(object, "subscription-info")) {
        if (!info->is_object())
            throw ReadError("\"subscription-info\" must be an object");
        provider.subscriptionInfo = *info;
    }
    provider.vehicleType = requiredText(object, "vehicle-type");
    provider.updateAt = requiredDate(object, "update-at");
    return provider;
}

ProxiesData readProxiesData(json object)
{
    requireObject(object, "proxies answer");
    ProxiesData data;
    const auto proxies = object.find("proxies");
    if (proxies == object.end() || !proxies->is_object())
        throw ReadError("\"proxies\" must be an object");
    data.proxies = std::move(*proxies);
    const json *all = find(object, "all");
    if (!all || !all->is_array())
        throw ReadError("\"all\" must be a list");
    data.all.reserve(all->size());
    for (const auto &name : *all) {
        if (!name.is_string())
            throw ReadError("\"all\" must hold texts");
        data.all.push_back(text(name));
    }
    return data;
}

QString currentSelectedName(const Group &group, const QString &storedChoice)
{
    const bool computed = group.type == models::GroupType::URLTest || group.type == models::GroupType::Fallback;
    const QString now = group.now.value_or(QString());
    if (computed)
        return now.isEmpty() ? storedChoice : now;
    if (!storedChoice.isEmpty())
        return storedChoice;
    return now;
}

} // namespace quorvel::core
