#include "database/converters.h"

#include "database/database.h"

#include <chrono>
#include <concepts>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace quorvel::database {

namespace {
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

// The writers copy the paired fields into the row record and convert the rest
// by hand, then write every column of the row (NULL where it has no value).

Companion ProfilesCompanionExt::toCompanion(const models::Profile &p, std::optional<std::int64_t> order)
{
    RawProfile row;
    copyToRow(p, row);
    row.autoUpdateDurationMillis = std::chrono::duration_cast<std::chrono::milliseconds>(p.autoUpdateDuration).count();
    StringPairs selected;
    for (const auto &[key, value] : p.selectedMap)
        selected.emplace_back(key, value);
    row.selectedMap = std::make_shared<const StringPairs>(std::move(selected));
    row.unfoldSet = std::make_shared<const QStringList>(p.unfoldSet.values());
    if (order)
        row.order = order;
    return row.toAllColumns();
}

Companion ScriptsCompanionExt::toCompanion(const models::Script &s)
{
    RawScript row;
    copyToRow(s, row);
    return row.toAllColumns();
}

Companion RulesCompanionExt::toCompanion(const models::Rule &r)
{
    RawRule row;
    copyToRow(r, row);
    return row.toAllColumns();
}

Companion ProfileRuleLinksCompanionExt::toCompanion(const models::ProfileRuleLink &l,
                                                    const std::optional<QString> &order)
{
    RawProfileRuleLink row;
    copyToRow(l, row);
    row.id = models::ProfileRuleLinkExt::key(l);
    if (order)
        row.order = order;
    return row.toAllColumns();
}

Companion ProxyGroupsCompanionExt::toCompanion(const models::ProxyGroup &g, std::optional<std::int64_t> profileId,
                                               const std::optional<QString> &order)
{
    RawProxyGroup row;
    copyToRow(g, row);
    if (!row.profileId)
        row.profileId = profileId;
    const std::string_view type = models::enumJson(g.type);
    row.type = QString::fromUtf8(type.data(), qsizetype(type.size()));
    if (g.proxies)
        row.proxies = std::make_shared<const QStringList>(*g.proxies);
    if (g.use)
        row.use = std::make_shared<const QStringList>(*g.use);
    if (order)
        row.order = order;
    return row.toAllColumns();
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
