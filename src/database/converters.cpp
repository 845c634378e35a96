#include "database/converters.h"

#include "database/database.h"

#include <chrono>

namespace quorvel::database {

namespace {
SqlValue text(const QString &s) { return SqlValue(s.toStdString()); }
SqlValue optText(const std::optional<QString> &s) { return s ? text(*s) : SqlValue(); }
template <typename T>
SqlValue opt(const std::optional<T> &v)
{
    return v ? SqlValue(*v) : SqlValue();
}
SqlValue listText(const std::optional<QStringList> &l)
{
    return l ? SqlValue(converters::stringListToText(*l)) : SqlValue();
}
SqlValue storedName(auto value) { return SqlValue(std::string(models::enumName(value))); }
}  // namespace

Companion ProfilesCompanionExt::toCompanion(const models::Profile &p, std::optional<std::int64_t> order)
{
    StringPairs selected;
    for (const auto &[key, value] : p.selectedMap)
        selected.emplace_back(key, value);
    Companion c(Table::profiles);
    c.set("id", SqlValue(std::int64_t{p.id}))
        .set("label", text(p.label))
        .set("current_group_name", optText(p.currentGroupName))
        .set("url", text(p.url))
        .set("last_update_date",
             p.lastUpdateDate ? SqlValue(converters::dateTimeToSeconds(*p.lastUpdateDate)) : SqlValue())
        .set("overwrite_type", storedName(p.overwriteType))
        .set("script_id", opt(p.scriptId))
        .set("auto_update_duration_millis",
             SqlValue(std::int64_t{std::chrono::duration_cast<std::chrono::milliseconds>(p.autoUpdateDuration).count()}))
        .set("subscription_info",
             p.subscriptionInfo ? SqlValue(converters::subscriptionToText(*p.subscriptionInfo)) : SqlValue())
        .set("auto_update", SqlValue(p.autoUpdate))
        .set("selected_map", SqlValue(converters::stringMapToText(selected)))
        .set("unfold_set", SqlValue(converters::stringListToText(p.unfoldSet.values())))
        .set("order", order ? SqlValue(*order) : opt(p.order));
    return c;
}

Companion ScriptsCompanionExt::toCompanion(const models::Script &s)
{
    Companion c(Table::scripts);
    c.set("id", SqlValue(std::int64_t{s.id}))
        .set("label", text(s.label))
        .set("last_update_time", SqlValue(converters::dateTimeToSeconds(s.lastUpdateTime)));
    return c;
}

Companion RulesCompanionExt::toCompanion(const models::Rule &r)
{
    Companion c(Table::rules);
    c.set("id", SqlValue(std::int64_t{r.id}))
        .set("rule_action", storedName(r.ruleAction))
        .set("content", optText(r.content))
        .set("rule_target", optText(r.ruleTarget))
        .set("rule_provider", optText(r.ruleProvider))
        .set("sub_rule", optText(r.subRule))
        .set("no_resolve", SqlValue(r.noResolve))
        .set("src", SqlValue(r.src));
    return c;
}

Companion ProfileRuleLinksCompanionExt::toCompanion(const models::ProfileRuleLink &l,
                                                    const std::optional<QString> &order)
{
    Companion c(Table::profileRuleLinks);
    c.set("id", text(models::ProfileRuleLinkExt::key(l)))
        .set("profile_id", opt(l.profileId))
        .set("rule_id", SqlValue(std::int64_t{l.ruleId}))
        .set("scene", l.scene ? storedName(*l.scene) : SqlValue())
        .set("order", optText(order ? order : l.order));
    return c;
}

Companion ProxyGroupsCompanionExt::toCompanion(const models::ProxyGroup &g, std::optional<std::int64_t> profileId,
                                               const std::optional<QString> &order)
{
    Companion c(Table::proxyGroups);
    c.set("id", SqlValue(std::int64_t{g.id}))
        .set("profile_id", g.profileId ? SqlValue(std::int64_t{*g.profileId}) : opt(profileId))
        .set("name", text(g.name))
        .set("type", SqlValue(std::string(models::enumJson(g.type))))
        .set("proxies", listText(g.proxies))
        .set("use", listText(g.use))
        .set("url", optText(g.url))
        .set("interval", opt(g.interval))
        .set("timeout", opt(g.timeout))
        .set("max_failed_times", opt(g.maxFailedTimes))
        .set("lazy", opt(g.lazy))
        .set("disable_u_d_p", opt(g.disableUDP))
        .set("filter", optText(g.filter))
        .set("exclude_filter", optText(g.excludeFilter))
        .set("exclude_type", optText(g.excludeType))
        .set("expected_status", optText(g.expectedStatus))
        .set("include_all", opt(g.includeAll))
        .set("include_all_proxies", opt(g.includeAllProxies))
        .set("include_all_providers", opt(g.includeAllProviders))
        .set("hidden", opt(g.hidden))
        .set("icon", optText(g.icon))
        .set("order", optText(order ? order : g.order));
    return c;
}

models::Profile RawProfilExt::toProfile(const RawProfile &row)
{
    models::Profile p;
    p.id = row.id;
    p.label = row.label;
    p.currentGroupName = row.currentGroupName;
    p.url = row.url;
    p.lastUpdateDate = row.lastUpdateDate;
    p.autoUpdateDuration = std::chrono::milliseconds(row.autoUpdateDurationMillis);
    p.subscriptionInfo = row.subscriptionInfo;
    p.autoUpdate = row.autoUpdate;
    p.selectedMap = {};
    if (row.selectedMap) {
        for (const auto &[key, value] : *row.selectedMap)
            p.selectedMap.insert(key, value);
    }
    p.unfoldSet = {};
    if (row.unfoldSet) {
        for (const QString &name : *row.unfoldSet)
            p.unfoldSet.insert(name);
    }
    p.overwriteType = row.overwriteType;
    p.scriptId = row.scriptId;
    p.order = row.order;
    return p;
}

models::Script RawScriptExt::toScript(const RawScript &row)
{
    models::Script s;
    s.id = row.id;
    s.label = row.label;
    s.lastUpdateTime = row.lastUpdateTime;
    return s;
}

models::Rule RawRuleExt::toRule(const RawRule &row, const std::optional<QString> &order)
{
    models::Rule r;
    r.id = row.id;
    r.ruleAction = row.ruleAction;
    r.content = row.content;
    r.ruleTarget = row.ruleTarget;
    r.ruleProvider = row.ruleProvider;
    r.subRule = row.subRule;
    r.noResolve = row.noResolve;
    r.src = row.src;
    r.order = order;
    return r;
}

models::ProfileRuleLink RawProfileRuleLinkExt::toLink(const RawProfileRuleLink &row)
{
    models::ProfileRuleLink l;
    l.profileId = row.profileId;
    l.ruleId = row.ruleId;
    l.scene = row.scene;
    l.order = row.order;
    return l;
}

models::ProxyGroup RawProxyGroupExt::toProxyGroup(const RawProxyGroup &row)
{
    models::ProxyGroup g;
    g.profileId = row.profileId;
    g.id = row.id;
    g.name = row.name;
    g.type = models::GroupTypeExtension::parse(row.type);
    if (row.proxies)
        g.proxies = *row.proxies;
    if (row.use)
        g.use = *row.use;
    g.interval = row.interval;
    g.lazy = row.lazy;
    g.disableUDP = row.disableUDP;
    g.url = row.url;
    g.timeout = row.timeout;
    g.maxFailedTimes = row.maxFailedTimes;
    g.filter = row.filter;
    g.excludeFilter = row.excludeFilter;
    g.excludeType = row.excludeType;
    g.expectedStatus = row.expectedStatus;
    g.includeAll = row.includeAll;
    g.includeAllProxies = row.includeAllProxies;
    g.includeAllProviders = row.includeAllProviders;
    g.hidden = row.hidden;
    g.icon = row.icon;
    g.order = row.order;
    return g;
}

RawRule parseRuleLine(const QString &line, std::int64_t id)
{
    const models::Rule r = models::Rule::parse(line, id);
    RawRule row;
    row.id = r.id;
    row.ruleAction = r.ruleAction;
    row.content = r.content;
    row.ruleTarget = r.ruleTarget;
    row.ruleProvider = r.ruleProvider;
    row.subRule = r.subRule;
    row.noResolve = r.noResolve;
    row.src = r.src;
    return row;
}

Database::Database(QFuture<QString> path) : Database(std::move(path), parseRuleLine) {}

}  // namespace quorvel::database
