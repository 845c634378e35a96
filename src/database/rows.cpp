#include "database/rows.h"

#include <QHashFunctions>

#include <functional>

namespace quorvel::database {

using json = nlohmann::ordered_json;

namespace converters {

namespace {
[[noreturn]] void badText(const char *what, const std::string &text)
{
    throw SqlError(20 /* SQLITE_MISMATCH */, std::string("cannot read ") + what + " from " + text);
}

json parse(const char *what, const std::string &text)
{
    json value = json::parse(text, nullptr, false);
    if (value.is_discarded())
        badText(what, text);
    return value;
}
}  // namespace

std::string stringListToText(const QStringList &list)
{
    json array = json::array();
    for (const QString &s : list)
        array.push_back(s.toStdString());
    return array.dump();
}

QStringList stringListFromText(const std::string &text)
{
    const json value = parse("a list of texts", text);
    if (!value.is_array())
        badText("a list of texts", text);
    QStringList list;
    for (const auto &item : value) {
        if (!item.is_string())
            badText("a list of texts", text);
        list.push_back(QString::fromStdString(item.get<std::string>()));
    }
    return list;
}

QStringList stringSetFromText(const std::string &text)
{
    QStringList set;
    for (const QString &s : stringListFromText(text)) {
        if (!set.contains(s))
            set.push_back(s);
    }
    return set;
}

std::string stringMapToText(const StringPairs &map)
{
    json object = json::object();
    for (const auto &[key, value] : map)
        object[key.toStdString()] = value.toStdString();
    return object.dump();
}

StringPairs stringMapFromText(const std::string &text)
{
    const json value = parse("a map of texts", text);
    if (!value.is_object())
        badText("a map of texts", text);
    StringPairs map;
    for (const auto &[key, item] : value.items()) {
        if (!item.is_string())
            badText("a map of texts", text);
        map.emplace_back(QString::fromStdString(key), QString::fromStdString(item.get<std::string>()));
    }
    return map;
}

std::string subscriptionToText(const StoredSubscriptionInfo &info)
{
    json object = json::object();
    object["upload"] = info.upload;
    object["download"] = info.download;
    object["total"] = info.total;
    object["expire"] = info.expire;
    return object.dump();
}

StoredSubscriptionInfo subscriptionFromText(const std::string &text)
{
    const json value = parse("subscription information", text);
    if (!value.is_object())
        badText("subscription information", text);
    auto field = [&](const char *key) -> std::int64_t {
        const auto it = value.find(key);
        if (it == value.end() || it->is_null())
            return 0;
        if (it->is_number_integer())
            return it->get<std::int64_t>();
        if (it->is_number_float()) {
            const double d = it->get<double>();
            // A number beyond the 64-bit range cannot be cut to an integer.
            if (!(d > -9.2e18 && d < 9.2e18))
                badText("subscription information", text);
            return static_cast<std::int64_t>(d);
        }
        badText("subscription information", text);
    };
    return {field("upload"), field("download"), field("total"), field("expire")};
}

std::int64_t dateTimeToSeconds(const QDateTime &dateTime)
{
    const qint64 ms = dateTime.toMSecsSinceEpoch();
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

QDateTime dateTimeFromSeconds(std::int64_t seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds);
}

}  // namespace converters

namespace {

using namespace converters;

/// Reads the columns of one table from a result row, each by SQL name under an
/// optional prefix, failing on NULL in a column the record needs.
class Reader {
public:
    Reader(const Row &row, std::string_view prefix, Table table) : row_(row), prefix_(prefix), table_(table) {}

    const SqlValue &value(std::string_view column) const
    {
        if (prefix_.empty())
            return row_.at(column);
        return row_.at(std::string(prefix_) + "." + std::string(column));
    }
    const SqlValue &required(std::string_view column) const
    {
        const SqlValue &v = value(column);
        if (v.isNull())
            throw SqlError(19 /* SQLITE_CONSTRAINT */, std::string(tableInfo(table_).name) + "." + std::string(column)
                                                           + " is NULL in a stored row");
        return v;
    }
    std::int64_t integer(std::string_view c) const { return required(c).integer(); }
    std::optional<std::int64_t> optInteger(std::string_view c) const
    {
        const SqlValue &v = value(c);
        return v.isNull() ? std::nullopt : std::optional(v.integer());
    }
    QString text(std::string_view c) const { return QString::fromStdString(required(c).text()); }
    std::optional<QString> optText(std::string_view c) const
    {
        const SqlValue &v = value(c);
        return v.isNull() ? std::nullopt : std::optional(QString::fromStdString(v.text()));
    }
    bool flag(std::string_view c) const { return integer(c) != 0; }
    std::optional<bool> optFlag(std::string_view c) const
    {
        const auto v = optInteger(c);
        return v ? std::optional(*v != 0) : std::nullopt;
    }
    QDateTime dateTime(std::string_view c) const { return dateTimeFromSeconds(integer(c)); }
    std::optional<QDateTime> optDateTime(std::string_view c) const
    {
        const auto v = optInteger(c);
        return v ? std::optional(dateTimeFromSeconds(*v)) : std::nullopt;
    }
    template <typename E>
    E enumValue(std::string_view c) const
    {
        const std::string &name = required(c).text();
        const auto value = models::enumFromName<E>(std::string_view(name));
        if (!value)
            throw SqlError(20 /* SQLITE_MISMATCH */, "unknown " + std::string(models::EnumInfo<E>::typeName)
                                                         + " name '" + name + "' in " + std::string(c));
        return *value;
    }
    template <typename E>
    std::optional<E> optEnum(std::string_view c) const
    {
        if (value(c).isNull())
            return std::nullopt;
        return enumValue<E>(c);
    }
    StringList optList(std::string_view c) const
    {
        const SqlValue &v = value(c);
        if (v.isNull())
            return nullptr;
        return std::make_shared<const QStringList>(stringListFromText(v.text()));
    }

private:
    const Row &row_;
    std::string_view prefix_;
    Table table_;
};

SqlValue text(const QString &s) { return SqlValue(s.toStdString()); }

template <typename T>
void setIf(Companion &c, std::string_view column, const std::optional<T> &v)
{
    if (v) {
        if constexpr (std::is_same_v<T, QString>)
            c.set(column, text(*v));
        else if constexpr (std::is_same_v<T, QDateTime>)
            c.set(column, SqlValue(dateTimeToSeconds(*v)));
        else
            c.set(column, SqlValue(*v));
    }
}

json optJson(const std::optional<QString> &v) { return v ? json(v->toStdString()) : json(nullptr); }
template <typename T>
json optJson(const std::optional<T> &v)
{
    return v ? json(*v) : json(nullptr);
}
json listJson(const StringList &l)
{
    if (!l)
        return nullptr;
    json a = json::array();
    for (const QString &s : *l)
        a.push_back(s.toStdString());
    return a;
}
std::int64_t msOf(const QDateTime &d)
{
    return d.toMSecsSinceEpoch();
}

std::string str(const QString &s) { return s.toStdString(); }
std::string str(std::int64_t v) { return std::to_string(v); }
std::string str(bool v) { return v ? "true" : "false"; }
std::string str(const QDateTime &d) { return d.toString(Qt::ISODateWithMs).toStdString(); }
std::string str(const StoredSubscriptionInfo &i)
{
    return "SubscriptionInfo(upload: " + std::to_string(i.upload) + ", download: " + std::to_string(i.download)
           + ", total: " + std::to_string(i.total) + ", expire: " + std::to_string(i.expire) + ")";
}
std::string str(const StringList &l) { return l ? stringListToText(*l) : "null"; }
std::string str(const StringMap &m) { return m ? stringMapToText(*m) : "null"; }
template <typename E>
    requires models::ModelEnum<E>
std::string str(E e)
{
    return models::enumText(e);
}
template <typename T>
std::string str(const std::optional<T> &v)
{
    return v ? str(*v) : "null";
}

/// Builds "Name(field: value, ...)".
class TextForm {
public:
    explicit TextForm(std::string_view name) : text_(std::string(name) + "(") {}
    template <typename T>
    TextForm &field(std::string_view name, const T &value)
    {
        if (!first_)
            text_ += ", ";
        first_ = false;
        text_ += std::string(name) + ": " + str(value);
        return *this;
    }
    std::string done() { return text_ + ")"; }

private:
    std::string text_;
    bool first_ = true;
};

void combine(std::size_t &seed, std::size_t h)
{
    seed ^= h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}
std::size_t h(const QString &s) { return qHash(s); }
std::size_t h(std::int64_t v) { return std::hash<std::int64_t>{}(v); }
std::size_t h(bool v) { return v ? 1231 : 1237; }
std::size_t h(const QDateTime &d) { return std::hash<qint64>{}(d.toMSecsSinceEpoch()); }
template <typename T>
std::size_t h(const std::shared_ptr<T> &p)
{
    return std::hash<const void *>{}(p.get());
}
std::size_t h(const StoredSubscriptionInfo &i)
{
    std::size_t s = 0;
    for (auto v : {i.upload, i.download, i.total, i.expire})
        combine(s, h(std::int64_t{v}));
    return s;
}
template <typename E>
    requires std::is_enum_v<E>
std::size_t h(E e)
{
    return std::hash<std::size_t>{}(static_cast<std::size_t>(e));
}
template <typename T>
std::size_t h(const std::optional<T> &v)
{
    return v ? h(*v) : 0x51ed27;
}
template <typename... Ts>
std::size_t hashAll(const Ts &...values)
{
    std::size_t seed = 0;
    (combine(seed, h(values)), ...);
    return seed;
}

}  // namespace

QString linkKey(const std::optional<std::int64_t> &profileId, std::int64_t ruleId,
                const std::optional<models::RuleScene> &scene)
{
    QStringList parts;
    if (profileId)
        parts << QString::number(*profileId);
    parts << QString::number(ruleId);
    if (scene)
        parts << models::enumNameQ(*scene);
    return parts.join(QLatin1Char('_'));
}

// ---- RawProfile ----

Companion RawProfile::toColumns() const
{
    Companion c(Table::profiles);
    c.set("id", SqlValue(id)).set("label", text(label));
    setIf(c, "current_group_name", currentGroupName);
    c.set("url", text(url));
    setIf(c, "last_update_date", lastUpdateDate);
    c.set("overwrite_type", SqlValue(std::string(models::enumName(overwriteType))));
    setIf(c, "script_id", scriptId);
    c.set("auto_update_duration_millis", SqlValue(autoUpdateDurationMillis));
    if (subscriptionInfo)
        c.set("subscription_info", SqlValue(subscriptionToText(*subscriptionInfo)));
    c.set("auto_update", SqlValue(autoUpdate));
    c.set("selected_map", SqlValue(stringMapToText(selectedMap ? *selectedMap : StringPairs{})));
    c.set("unfold_set", SqlValue(stringListToText(unfoldSet ? *unfoldSet : QStringList{})));
    setIf(c, "order", order);
    return c;
}

json RawProfile::toJson() const
{
    json j = json::object();
    j["id"] = id;
    j["label"] = label.toStdString();
    j["currentGroupName"] = optJson(currentGroupName);
    j["url"] = url.toStdString();
    j["lastUpdateDate"] = lastUpdateDate ? json(msOf(*lastUpdateDate)) : json(nullptr);
    j["overwriteType"] = std::string(models::enumName(overwriteType));
    j["scriptId"] = optJson(scriptId);
    j["autoUpdateDurationMillis"] = autoUpdateDurationMillis;
    j["subscriptionInfo"] =
        subscriptionInfo ? json::parse(subscriptionToText(*subscriptionInfo)) : json(nullptr);
    j["autoUpdate"] = autoUpdate;
    j["selectedMap"] = selectedMap ? json::parse(stringMapToText(*selectedMap)) : json(nullptr);
    j["unfoldSet"] = listJson(unfoldSet);
    j["order"] = optJson(order);
    return j;
}

std::string RawProfile::toString() const
{
    return TextForm("RawProfile")
        .field("id", id)
        .field("label", label)
        .field("currentGroupName", currentGroupName)
        .field("url", url)
        .field("lastUpdateDate", lastUpdateDate)
        .field("overwriteType", overwriteType)
        .field("scriptId", scriptId)
        .field("autoUpdateDurationMillis", autoUpdateDurationMillis)
        .field("subscriptionInfo", subscriptionInfo)
        .field("autoUpdate", autoUpdate)
        .field("selectedMap", selectedMap)
        .field("unfoldSet", unfoldSet)
        .field("order", order)
        .done();
}

std::size_t RawProfile::hash() const
{
    return hashAll(id, label, currentGroupName, url, lastUpdateDate, overwriteType, scriptId,
                   autoUpdateDurationMillis, subscriptionInfo, autoUpdate, selectedMap, unfoldSet, order);
}

RawProfile RawProfile::read(const Row &row, std::string_view prefix)
{
    const Reader r(row, prefix, Table::profiles);
    RawProfile p;
    p.id = r.integer("id");
    p.label = r.text("label");
    p.currentGroupName = r.optText("current_group_name");
    p.url = r.text("url");
    p.lastUpdateDate = r.optDateTime("last_update_date");
    p.overwriteType = r.enumValue<models::OverwriteType>("overwrite_type");
    p.scriptId = r.optInteger("script_id");
    p.autoUpdateDurationMillis = r.integer("auto_update_duration_millis");
    if (const SqlValue &v = r.value("subscription_info"); !v.isNull())
        p.subscriptionInfo = subscriptionFromText(v.text());
    p.autoUpdate = r.flag("auto_update");
    p.selectedMap = std::make_shared<const StringPairs>(stringMapFromText(r.required("selected_map").text()));
    p.unfoldSet = std::make_shared<const QStringList>(stringSetFromText(r.required("unfold_set").text()));
    p.order = r.optInteger("order");
    return p;
}

// ---- RawScript ----

Companion RawScript::toColumns() const
{
    Companion c(Table::scripts);
    c.set("id", SqlValue(id)).set("label", text(label));
    c.set("last_update_time", SqlValue(dateTimeToSeconds(lastUpdateTime)));
    return c;
}

json RawScript::toJson() const
{
    json j = json::object();
    j["id"] = id;
    j["label"] = label.toStdString();
    j["lastUpdateTime"] = msOf(lastUpdateTime);
    return j;
}

std::string RawScript::toString() const
{
    return TextForm("RawScript").field("id", id).field("label", label).field("lastUpdateTime", lastUpdateTime).done();
}

RawScript RawScript::read(const Row &row, std::string_view prefix)
{
    const Reader r(row, prefix, Table::scripts);
    return {r.integer("id"), r.text("label"), r.dateTime("last_update_time")};
}

// ---- RawRule ----

Companion RawRule::toColumns() const
{
    Companion c(Table::rules);
    c.set("id", SqlValue(id)).set("rule_action", SqlValue(std::string(models::enumName(ruleAction))));
    setIf(c, "content", content);
    setIf(c, "rule_target", ruleTarget);
    setIf(c, "rule_provider", ruleProvider);
    setIf(c, "sub_rule", subRule);
    c.set("no_resolve", SqlValue(noResolve)).set("src", SqlValue(src));
    return c;
}

json RawRule::toJson() const
{
    json j = json::object();
    j["id"] = id;
    j["ruleAction"] = std::string(models::enumName(ruleAction));
    j["content"] = optJson(content);
    j["ruleTarget"] = optJson(ruleTarget);
    j["ruleProvider"] = optJson(ruleProvider);
    j["subRule"] = optJson(subRule);
    j["noResolve"] = noResolve;
    j["src"] = src;
    return j;
}

std::string RawRule::toString() const
{
    return TextForm("RawRule")
        .field("id", id)
        .field("ruleAction", ruleAction)
        .field("content", content)
        .field("ruleTarget", ruleTarget)
        .field("ruleProvider", ruleProvider)
        .field("subRule", subRule)
        .field("noResolve", noResolve)
        .field("src", src)
        .done();
}

std::size_t RawRule::hash() const
{
    return hashAll(id, ruleAction, content, ruleTarget, ruleProvider, subRule, noResolve, src);
}

RawRule RawRule::read(const Row &row, std::string_view prefix)
{
    const Reader r(row, prefix, Table::rules);
    RawRule rule;
    rule.id = r.integer("id");
    rule.ruleAction = r.enumValue<models::RuleAction>("rule_action");
    rule.content = r.optText("content");
    rule.ruleTarget = r.optText("rule_target");
    rule.ruleProvider = r.optText("rule_provider");
    rule.subRule = r.optText("sub_rule");
    rule.noResolve = r.flag("no_resolve");
    rule.src = r.flag("src");
    return rule;
}

// ---- RawProfileRuleLink ----

Companion RawProfileRuleLink::toColumns() const
{
    Companion c(Table::profileRuleLinks);
    c.set("id", text(id));
    setIf(c, "profile_id", profileId);
    c.set("rule_id", SqlValue(ruleId));
    if (scene)
        c.set("scene", SqlValue(std::string(models::enumName(*scene))));
    setIf(c, "order", order);
    return c;
}

json RawProfileRuleLink::toJson() const
{
    json j = json::object();
    j["id"] = id.toStdString();
    j["profileId"] = optJson(profileId);
    j["ruleId"] = ruleId;
    j["scene"] = scene ? json(std::string(models::enumName(*scene))) : json(nullptr);
    j["order"] = optJson(order);
    return j;
}

std::string RawProfileRuleLink::toString() const
{
    return TextForm("RawProfileRuleLink")
        .field("id", id)
        .field("profileId", profileId)
        .field("ruleId", ruleId)
        .field("scene", scene)
        .field("order", order)
        .done();
}

std::size_t RawProfileRuleLink::hash() const
{
    return hashAll(id, profileId, ruleId, scene, order);
}

RawProfileRuleLink RawProfileRuleLink::read(const Row &row, std::string_view prefix)
{
    const Reader r(row, prefix, Table::profileRuleLinks);
    return {r.text("id"), r.optInteger("profile_id"), r.integer("rule_id"), r.optEnum<models::RuleScene>("scene"),
            r.optText("order")};
}

// ---- RawProxyGroup ----

Companion RawProxyGroup::toColumns() const
{
    Companion c(Table::proxyGroups);
    c.set("id", SqlValue(id));
    setIf(c, "profile_id", profileId);
    c.set("name", text(name)).set("type", text(type));
    if (proxies)
        c.set("proxies", SqlValue(stringListToText(*proxies)));
    if (use)
        c.set("use", SqlValue(stringListToText(*use)));
    setIf(c, "url", url);
    setIf(c, "interval", interval);
    setIf(c, "timeout", timeout);
    setIf(c, "max_failed_times", maxFailedTimes);
    setIf(c, "lazy", lazy);
    setIf(c, "disable_u_d_p", disableUDP);
    setIf(c, "filter", filter);
    setIf(c, "exclude_filter", excludeFilter);
    setIf(c, "exclude_type", excludeType);
    setIf(c, "expected_status", expectedStatus);
    setIf(c, "include_all", includeAll);
    setIf(c, "include_all_proxies", includeAllProxies);
    setIf(c, "include_all_providers", includeAllProviders);
    setIf(c, "hidden", hidden);
    setIf(c, "icon", icon);
    setIf(c, "order", order);
    return c;
}

json RawProxyGroup::toJson() const
{
    json j = json::object();
    j["id"] = id;
    j["profileId"] = optJson(profileId);
    j["name"] = name.toStdString();
    j["type"] = type.toStdString();
    j["proxies"] = listJson(proxies);
    j["use"] = listJson(use);
    j["url"] = optJson(url);
    j["interval"] = optJson(interval);
    j["timeout"] = optJson(timeout);
    j["maxFailedTimes"] = optJson(maxFailedTimes);
    j["lazy"] = optJson(lazy);
    j["disableUDP"] = optJson(disableUDP);
    j["filter"] = optJson(filter);
    j["excludeFilter"] = optJson(excludeFilter);
    j["excludeType"] = optJson(excludeType);
    j["expectedStatus"] = optJson(expectedStatus);
    j["includeAll"] = optJson(includeAll);
    j["includeAllProxies"] = optJson(includeAllProxies);
    j["includeAllProviders"] = optJson(includeAllProviders);
    j["hidden"] = optJson(hidden);
    j["icon"] = optJson(icon);
    j["order"] = optJson(order);
    return j;
}

std::string RawProxyGroup::toString() const
{
    return TextForm("RawProxyGroup")
        .field("id", id)
        .field("profileId", profileId)
        .field("name", name)
        .field("type", type)
        .field("proxies", proxies)
        .field("use", use)
        .field("url", url)
        .field("interval", interval)
        .field("timeout", timeout)
        .field("maxFailedTimes", maxFailedTimes)
        .field("lazy", lazy)
        .field("disableUDP", disableUDP)
        .field("filter", filter)
        .field("excludeFilter", excludeFilter)
        .field("excludeType", excludeType)
        .field("expectedStatus", expectedStatus)
        .field("includeAll", includeAll)
        .field("includeAllProxies", includeAllProxies)
        .field("includeAllProviders", includeAllProviders)
        .field("hidden", hidden)
        .field("icon", icon)
        .field("order", order)
        .done();
}

std::size_t RawProxyGroup::hash() const
{
    return hashAll(id, profileId, name, type, proxies, use, url, interval, timeout, maxFailedTimes, lazy, disableUDP,
                   filter, excludeFilter, excludeType, expectedStatus, includeAll, includeAllProxies,
                   includeAllProviders, hidden, icon, order);
}

RawProxyGroup RawProxyGroup::read(const Row &row, std::string_view prefix)
{
    const Reader r(row, prefix, Table::proxyGroups);
    RawProxyGroup g;
    g.id = r.integer("id");
    g.profileId = r.optInteger("profile_id");
    g.name = r.text("name");
    g.type = r.text("type");
    g.proxies = r.optList("proxies");
    g.use = r.optList("use");
    g.url = r.optText("url");
    g.interval = r.optInteger("interval");
    g.timeout = r.optInteger("timeout");
    g.maxFailedTimes = r.optInteger("max_failed_times");
    g.lazy = r.optFlag("lazy");
    g.disableUDP = r.optFlag("disable_u_d_p");
    g.filter = r.optText("filter");
    g.excludeFilter = r.optText("exclude_filter");
    g.excludeType = r.optText("exclude_type");
    g.expectedStatus = r.optText("expected_status");
    g.includeAll = r.optFlag("include_all");
    g.includeAllProxies = r.optFlag("include_all_proxies");
    g.includeAllProviders = r.optFlag("include_all_providers");
    g.hidden = r.optFlag("hidden");
    g.icon = r.optText("icon");
    g.order = r.optText("order");
    return g;
}

// ---- IconRecord ----

Companion IconRecord::toColumns() const
{
    Companion c(Table::iconRecords);
    c.set("url", text(url)).set("last_accessed", SqlValue(lastAccessed));
    return c;
}

json IconRecord::toJson() const
{
    json j = json::object();
    j["url"] = url.toStdString();
    j["lastAccessed"] = lastAccessed;
    return j;
}

std::string IconRecord::toString() const
{
    return TextForm("IconRecord").field("url", url).field("lastAccessed", lastAccessed).done();
}

IconRecord IconRecord::read(const Row &row, std::string_view prefix)
{
    const Reader r(row, prefix, Table::iconRecords);
    return {r.text("url"), r.integer("last_accessed")};
}

}  // namespace quorvel::database
