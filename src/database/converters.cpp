#include "database/converters.h"

#include "database/database.h"

#include <chrono>
#include <concepts>
#include <cstddef>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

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

// A row column and a model field correspond when the column's key is the
// field's name and their types hold the same values (std::int64_t and qint64
// are distinct types of the same width). Those are copied from the two lists,
// so a new field of both is one line in each list; every other field is
// converted by hand below.
template <typename A, typename B>
struct SameValues : std::is_same<A, B> {};
template <std::integral A, std::integral B>
struct SameValues<A, B>
    : std::bool_constant<sizeof(A) == sizeof(B) && std::is_signed_v<A> == std::is_signed_v<B>
                         && std::is_same_v<A, bool> == std::is_same_v<B, bool>> {};
template <typename A, typename B>
struct SameValues<std::optional<A>, std::optional<B>> : SameValues<A, B> {};

inline constexpr std::size_t kNoField = std::size_t(-1);

// The index in Model::kFields of the field named `key` whose type corresponds to M.
template <typename Model, typename M>
constexpr std::size_t correspondingField(std::string_view key)
{
    std::size_t found = kNoField;
    std::size_t i = 0;
    std::apply(
        [&](const auto &...f) {
            ((found = (found == kNoField && f.name == key
                       && SameValues<M, typename std::remove_cvref_t<decltype(f)>::Member>::value)
                          ? i
                          : found,
              ++i),
             ...);
        },
        Model::kFields);
    return found;
}

template <typename Row, typename Model, std::size_t... I>
constexpr std::size_t countCorresponding(std::index_sequence<I...>)
{
    return ((correspondingField<Model, typename std::tuple_element_t<I, decltype(Row::kColumns)>::Member>(
                 std::get<I>(Row::kColumns).key)
             != kNoField ? 1 : 0) + ... + 0);
}

// How many of Row's columns have a corresponding field in Model.
template <typename Row, typename Model>
constexpr std::size_t correspondingCount()
{
    return countCorresponding<Row, Model>(std::make_index_sequence<std::tuple_size_v<decltype(Row::kColumns)>>{});
}

// Copies every corresponding column to field (toModel) or field to column.
template <bool toModel, typename Row, typename Model, std::size_t... I>
void copyCorresponding(Row &row, Model &model, std::index_sequence<I...>)
{
    (
        [&] {
            constexpr auto column = std::get<I>(Row::kColumns);
            using Member = typename std::remove_cvref_t<decltype(column)>::Member;
            constexpr std::size_t j = correspondingField<Model, Member>(column.key);
            if constexpr (j != kNoField) {
                constexpr auto field = std::get<j>(Model::kFields);
                if constexpr (toModel)
                    model.*(field.member) = row.*(column.member);
                else
                    row.*(column.member) = model.*(field.member);
            }
        }(),
        ...);
}

template <typename Model, typename Row>
void copyToModel(const Row &row, Model &model)
{
    copyCorresponding<true>(const_cast<Row &>(row), model,
                            std::make_index_sequence<std::tuple_size_v<decltype(Row::kColumns)>>{});
}

template <typename Row, typename Model>
void copyToRow(const Model &model, Row &row)
{
    copyCorresponding<false>(row, const_cast<Model &>(model),
                             std::make_index_sequence<std::tuple_size_v<decltype(Row::kColumns)>>{});
}

// The fields converted by hand below are exactly those the lists cannot pair.
static_assert(correspondingCount<RawProfile, models::Profile>() == 10);
static_assert(correspondingCount<RawScript, models::Script>() == 3);
static_assert(correspondingCount<RawRule, models::Rule>() == 8);
static_assert(correspondingCount<RawProfileRuleLink, models::ProfileRuleLink>() == 4);
static_assert(correspondingCount<RawProxyGroup, models::ProxyGroup>() == 19);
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
    copyToModel(row, p);
    p.autoUpdateDuration = std::chrono::milliseconds(row.autoUpdateDurationMillis);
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
    return p;
}

models::Script RawScriptExt::toScript(const RawScript &row)
{
    models::Script s;
    copyToModel(row, s);
    return s;
}

models::Rule RawRuleExt::toRule(const RawRule &row, const std::optional<QString> &order)
{
    models::Rule r;
    copyToModel(row, r);
    r.order = order;
    return r;
}

models::ProfileRuleLink RawProfileRuleLinkExt::toLink(const RawProfileRuleLink &row)
{
    models::ProfileRuleLink l;
    copyToModel(row, l);
    return l;
}

models::ProxyGroup RawProxyGroupExt::toProxyGroup(const RawProxyGroup &row)
{
    models::ProxyGroup g;
    copyToModel(row, g);
    g.type = models::GroupTypeExtension::parse(row.type);
    if (row.proxies)
        g.proxies = *row.proxies;
    if (row.use)
        g.use = *row.use;
    return g;
}

RawRule parseRuleLine(const QString &line, std::int64_t id)
{
    const models::Rule r = models::Rule::parse(line, id);
    RawRule row;
    copyToRow(r, row);
    return row;
}

Database::Database(QFuture<QString> path) : Database(std::move(path), parseRuleLine) {}

}  // namespace quorvel::database
