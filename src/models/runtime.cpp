#include "models/runtime.h"

#include <cmath>
#include <limits>

namespace quorvel::models {

namespace {

const Json &requireField(const Json &object, std::string_view key)
{
    const Json *value = json::field(object, key);
    if (value == nullptr)
        throw ReadError(std::string(key) + ": required");
    return *value;
}

// Date-times the core sends carry an offset; like every parsed time with a
// zone they are kept in UTC, so equal instants read from different offsets
// compare equal.
QDateTime requireDateTime(const Json &object, std::string_view key)
{
    QDateTime time = json::toDateTime(requireField(object, key), key);
    if (time.timeSpec() == Qt::OffsetFromUTC || time.timeSpec() == Qt::TimeZone)
        time = time.toUTC();
    return time;
}

std::optional<qint64> readOptNumber(const Json &object, std::string_view key)
{
    const Json *value = json::field(object, key);
    if (value == nullptr)
        return std::nullopt;
    return json::toInt(*value, key);
}

} // namespace

// ---------------------------------------------------------------------------
// Number

qint64 Number::toInt() const
{
    if (isInteger())
        return std::get<qint64>(m_value);
    return json::toInt(Json(std::get<double>(m_value)), "number");
}

bool Number::operator==(const Number &other) const
{
    if (isInteger() && other.isInteger())
        return std::get<qint64>(m_value) == std::get<qint64>(other.m_value);
    return doubleEquals(toDouble(), other.toDouble());
}

QString Number::toString() const
{
    return isInteger() ? QString::number(std::get<qint64>(m_value)) : textOf(std::get<double>(m_value));
}

Number Number::fromJson(const Json &value, std::string_view what)
{
    if (value.is_number_float())
        return Number(value.get<double>());
    if (value.is_number())
        return Number(json::toInt(value, what)); // unsigned beyond 64-bit signed fails here
    throw ReadError(std::string(what) + ": expected a number");
}

void to_json(Json &j, const Number &value)
{
    j = value.isInteger() ? Json(value.toInt()) : Json(value.toDouble());
}

Number operator+(const Number &a, const Number &b)
{
    if (a.isInteger() && b.isInteger()) {
        qint64 sum = 0;
        if (!__builtin_add_overflow(a.toInt(), b.toInt(), &sum))
            return Number(sum);
    }
    return Number(a.toDouble() + b.toDouble());
}

// ---------------------------------------------------------------------------
// ProxiesData, Group

ProxiesData ProxiesData::fromJson(const Json &object)
{
    ProxiesData data;
    const Json &proxies = json::toObject(requireField(object, "proxies"), "proxies");
    for (auto it = proxies.begin(); it != proxies.end(); ++it)
        data.proxies.insert(QString::fromStdString(it.key()), it.value());
    data.all = json::toStringList(requireField(object, "all"), "all");
    return data;
}

void to_json(Json &j, const ProxiesData &value)
{
    j = recordJson(value);
}

Group Group::fromJson(const Json &object)
{
    Group group;
    const Json &type = requireField(object, "type");
    group.type = GroupTypeExtension::parse(json::toQString(type, "type"));
    if (const Json *all = json::field(object, "all")) {
        if (!all->is_array())
            throw ReadError("all: expected an array");
        for (const auto &member : *all)
            group.all.append(Proxy::fromJson(json::toObject(member, "all")));
    }
    group.now = json::readOptString(object, "now");
    if (const Json *hidden = json::field(object, "hidden"))
        group.hidden = json::toBool(*hidden, "hidden");
    group.testUrl = json::readOptString(object, "testUrl");
    group.icon = json::readString(object, "icon", QString());
    group.name = json::requireString(object, "name");
    return group;
}

void to_json(Json &j, const Group &value)
{
    j = recordJson(value);
}

namespace GroupExt {

QString getCurrentSelectedName(const Group &group, const QString &proxyName)
{
    const QString now = group.now.value_or(QString());
    if (GroupTypeExtension::isComputedSelected(group.type))
        return now.isEmpty() ? proxyName : now;
    return proxyName.isEmpty() ? now : proxyName;
}

} // namespace GroupExt

namespace GroupsExt {

std::optional<Group> getGroup(const QList<Group> &groups, const QString &groupName)
{
    for (const Group &group : groups) {
        if (group.name == groupName)
            return group;
    }
    return std::nullopt;
}

} // namespace GroupsExt

// ---------------------------------------------------------------------------
// DelayState, Delay

namespace DelayStateExt {

namespace {
int delayClass(qint64 delay)
{
    if (delay > 0)
        return 0;
    return delay == 0 ? 1 : 2;
}
} // namespace

int compareTo(const DelayState &a, const DelayState &b)
{
    const int ca = delayClass(a.delay);
    const int cb = delayClass(b.delay);
    if (ca != cb)
        return ca < cb ? -1 : 1;
    if (a.delay != b.delay)
        return a.delay < b.delay ? -1 : 1;
    if (a.group != b.group)
        return a.group ? -1 : 1;
    return 0;
}

} // namespace DelayStateExt

Delay Delay::fromJson(const Json &object)
{
    Delay delay;
    delay.name = json::requireString(object, "name");
    delay.url = json::requireString(object, "url");
    delay.value = readOptNumber(object, "value");
    return delay;
}

void to_json(Json &j, const Delay &value)
{
    j = recordJson(value);
}

// ---------------------------------------------------------------------------
// Metadata, TrackerInfo

Metadata Metadata::fromJson(const Json &object)
{
    json::toObject(object, "metadata");
    Metadata m;
    m.uid = json::readInt(object, "uid", 0);
    m.network = json::readString(object, "network", QString());
    m.sourceIP = json::readString(object, "sourceIP", QString());
    m.sourcePort = json::readString(object, "sourcePort", QString());
    m.destinationIP = json::readString(object, "destinationIP", QString());
    m.destinationPort = json::readString(object, "destinationPort", QString());
    m.host = json::readString(object, "host", QString());
    if (const Json *mode = json::field(object, "dnsMode"))
        m.dnsMode = json::toEnum<DnsMode>(*mode, "dnsMode");
    m.process = json::readString(object, "process", QString());
    m.processPath = json::readString(object, "processPath", QString());
    m.remoteDestination = json::readString(object, "remoteDestination", QString());
    m.sourceGeoIP = json::readStringList(object, "sourceGeoIP", {});
    m.destinationGeoIP = json::readStringList(object, "destinationGeoIP", {});
    m.destinationIPASN = json::readString(object, "destinationIPASN", QString());
    m.sourceIPASN = json::readString(object, "sourceIPASN", QString());
    m.specialRules = json::readString(object, "specialRules", QString());
    m.specialProxy = json::readString(object, "specialProxy", QString());
    return m;
}

void to_json(Json &j, const Metadata &value)
{
    j = recordJson(value);
}

TrackerInfo TrackerInfo::fromJson(const Json &object)
{
    TrackerInfo info;
    info.id = json::requireString(object, "id");
    info.upload = json::readInt(object, "upload", 0);
    info.download = json::readInt(object, "download", 0);
    info.start = requireDateTime(object, "start");
    info.metadata = Metadata::fromJson(json::toObject(requireField(object, "metadata"), "metadata"));
    info.chains = json::toStringList(requireField(object, "chains"), "chains");
    info.rule = json::requireString(object, "rule");
    info.rulePayload = json::requireString(object, "rulePayload");
    info.downloadSpeed = readOptNumber(object, "downloadSpeed");
    info.uploadSpeed = readOptNumber(object, "uploadSpeed");
    return info;
}

void to_json(Json &j, const TrackerInfo &value)
{
    j = recordJson(value);
}

// ---------------------------------------------------------------------------
// Traffic

Traffic Traffic::fromJson(const Json &object)
{
    Traffic traffic;
    if (const Json *up = json::field(object, "up"))
        traffic.up = Number::fromJson(*up, "up");
    if (const Json *down = json::field(object, "down"))
        traffic.down = Number::fromJson(*down, "down");
    return traffic;
}

void to_json(Json &j, const Traffic &value)
{
    j = recordJson(value);
}

namespace TrafficExt {

Number speed(const Traffic &traffic)
{
    return traffic.up + traffic.down;
}

QString speedText(const Traffic &traffic)
{
    return QStringLiteral("↑ ") + TrafficShowExt::show(NumExt::traffic(traffic.up.toDouble()))
        + QStringLiteral("/s   ↓ ") + TrafficShowExt::show(NumExt::traffic(traffic.down.toDouble()))
        + QStringLiteral("/s");
}

} // namespace TrafficExt

// ---------------------------------------------------------------------------
// ExternalProvider

ExternalProvider ExternalProvider::fromJson(const Json &object)
{
    ExternalProvider provider;
    provider.name = json::requireString(object, "name");
    provider.type = json::requireString(object, "type");
    provider.path = json::readOptString(object, "path");
    provider.count = json::toInt(requireField(object, "count"), "count");
    if (const Json *info = json::field(object, "subscription-info"))
        provider.subscriptionInfo = subscriptionInfoFormCore(json::toObject(*info, "subscription-info"));
    provider.vehicleType = json::requireString(object, "vehicle-type");
    provider.updateAt = requireDateTime(object, "update-at");
    return provider;
}

void to_json(Json &j, const ExternalProvider &value)
{
    j = recordJson(value);
}

namespace ExternalProviderExt {

QString updatingKey(const ExternalProvider &provider)
{
    return QStringLiteral("provider_") + provider.name;
}

} // namespace ExternalProviderExt

// ---------------------------------------------------------------------------
// ItemPosition

namespace ItemPositionExt {

ItemPosition calculateVisualPosition(qsizetype index, const QStringList &items, const QSet<QString> &skipped)
{
    if (index >= 0 && index < items.size() && skipped.contains(items[index]))
        return ItemPosition::middle;
    const qsizetype shown = items.size() - skipped.size();
    if (shown <= 0)
        return ItemPosition::middle;
    qsizetype skippedBefore = 0;
    for (qsizetype i = 0; i < index && i < items.size(); ++i) {
        if (skipped.contains(items[i]))
            ++skippedBefore;
    }
    const qsizetype position = index - skippedBefore;
    if (shown == 1)
        return ItemPosition::startAndEnd;
    if (position == shown - 1)
        return ItemPosition::end;
    if (position == 0)
        return ItemPosition::start;
    return ItemPosition::middle;
}

} // namespace ItemPositionExt

QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(ProxiesData)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(Group)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(DelayState)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(Delay)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(Metadata)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(TrackerInfo)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(Traffic)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(ExternalProvider)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(FileInfo)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(UpdatingMessage)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(IconButtonData)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(MessageActionState)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(CommonMessage)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(Field)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(IpInfo)

} // namespace quorvel::models
