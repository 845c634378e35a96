#pragma once

// One record per table row, exactly as the SQL layer reads it: column converters
// applied, nothing else. Collection fields are shared and compare by identity;
// content comparison belongs to the records the stores make from them.

#include "database/schema.h"
#include "database/sqlite.h"
#include "enum/enums.h"
#include "models/profile.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace quorvel::database {

using StringList = std::shared_ptr<const QStringList>;  // null: absent
using StringPairs = std::vector<std::pair<QString, QString>>;
using StringMap = std::shared_ptr<const StringPairs>;  // insertion order kept

/// The traffic quota, as `subscription_info` holds it.
using StoredSubscriptionInfo = models::SubscriptionInfo;

// Column converters: compact JSON text in the column, values in the record.
namespace converters {
[[nodiscard]] std::string stringListToText(const QStringList &list);
[[nodiscard]] QStringList stringListFromText(const std::string &text);
/// Reads a set: array order kept, a repeated string taken once.
[[nodiscard]] QStringList stringSetFromText(const std::string &text);
[[nodiscard]] std::string stringMapToText(const StringPairs &map);
[[nodiscard]] StringPairs stringMapFromText(const std::string &text);
[[nodiscard]] std::string subscriptionToText(const StoredSubscriptionInfo &info);
[[nodiscard]] StoredSubscriptionInfo subscriptionFromText(const std::string &text);
[[nodiscard]] std::int64_t dateTimeToSeconds(const QDateTime &dateTime);
[[nodiscard]] QDateTime dateTimeFromSeconds(std::int64_t seconds);
}  // namespace converters

/// How a text-list column is kept: `list` may be NULL (a null pointer); `set` is
/// never NULL (a null pointer writes "[]") and reads back without repeats.
enum class ListColumn { list, set };

/// One column of a row record: its SQL name, the record's key for the JSON and
/// text forms, the member, and what the table says of it beyond its type. Every
/// row record lists its columns once, in table order, as `kColumns`; the table's
/// column list (schema.cpp), the column map, JSON and text forms, hash and
/// reader are driven by that list (see rows.cpp). The SQL type and whether the
/// column may be NULL follow from the member's type (an optional or a `list`
/// text list may be NULL); a flag column gets its 0/1 check.
template <typename R, typename M>
struct RowColumn {
    using Member = M;
    std::string_view sql;
    std::string_view key;
    M R::*member;
    ListColumn listForm = ListColumn::list;
    std::string_view defaultValue{};  // SQL default; empty: none
    std::string_view references{};    // "table (column) ON DELETE ..."; empty: none
    bool mustOnInsert = false;      // an insert that leaves it out is refused before SQL runs

    [[nodiscard]] constexpr RowColumn asSet() const
    {
        RowColumn c = *this;
        c.listForm = ListColumn::set;
        return c;
    }
    [[nodiscard]] constexpr RowColumn defaultsTo(std::string_view sqlValue) const
    {
        RowColumn c = *this;
        c.defaultValue = sqlValue;
        return c;
    }
    [[nodiscard]] constexpr RowColumn referencing(std::string_view target) const
    {
        RowColumn c = *this;
        c.references = target;
        return c;
    }
    [[nodiscard]] constexpr RowColumn requiredOnInsert() const
    {
        RowColumn c = *this;
        c.mustOnInsert = true;
        return c;
    }
};

template <typename R, typename M>
[[nodiscard]] constexpr RowColumn<R, M> column(std::string_view sql, std::string_view key, M R::*member)
{
    return RowColumn<R, M>{sql, key, member};
}

/// The key of a rule link: profile id, rule id and scene name, the absent ones
/// left out, joined with "_".
[[nodiscard]] QString linkKey(const std::optional<std::int64_t> &profileId, std::int64_t ruleId,
                              const std::optional<models::RuleScene> &scene);

// Every row record has two column maps: toColumns() leaves out the columns the
// row has no value for (an update keeps what is stored there), toAllColumns()
// writes them as NULL (the whole row, as made from a shared record).

struct RawProfile {
    std::int64_t id = 0;
    QString label;
    std::optional<QString> currentGroupName;
    QString url;
    std::optional<QDateTime> lastUpdateDate;
    models::OverwriteType overwriteType = models::OverwriteType::standard;
    std::optional<std::int64_t> scriptId;
    std::int64_t autoUpdateDurationMillis = 0;
    std::optional<StoredSubscriptionInfo> subscriptionInfo;
    bool autoUpdate = false;
    StringMap selectedMap;
    StringList unfoldSet;
    std::optional<std::int64_t> order;

    static constexpr Table kTable = Table::profiles;
    static constexpr auto kColumns = std::tuple{
        column("id", "id", &RawProfile::id),
        column("label", "label", &RawProfile::label).requiredOnInsert(),
        column("current_group_name", "currentGroupName", &RawProfile::currentGroupName),
        column("url", "url", &RawProfile::url).requiredOnInsert(),
        column("last_update_date", "lastUpdateDate", &RawProfile::lastUpdateDate),
        column("overwrite_type", "overwriteType", &RawProfile::overwriteType),
        column("script_id", "scriptId", &RawProfile::scriptId),
        column("auto_update_duration_millis", "autoUpdateDurationMillis", &RawProfile::autoUpdateDurationMillis)
            .requiredOnInsert(),
        column("subscription_info", "subscriptionInfo", &RawProfile::subscriptionInfo),
        column("auto_update", "autoUpdate", &RawProfile::autoUpdate).requiredOnInsert(),
        column("selected_map", "selectedMap", &RawProfile::selectedMap),
        column("unfold_set", "unfoldSet", &RawProfile::unfoldSet).asSet(),
        column("order", "order", &RawProfile::order),
    };

    bool operator==(const RawProfile &) const = default;
    [[nodiscard]] Companion toColumns() const;
    [[nodiscard]] Companion toAllColumns() const;
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    static RawProfile read(const Row &row, std::string_view prefix = {});
};

struct RawScript {
    std::int64_t id = 0;
    QString label;
    QDateTime lastUpdateTime;

    static constexpr Table kTable = Table::scripts;
    static constexpr auto kColumns = std::tuple{
        column("id", "id", &RawScript::id),
        column("label", "label", &RawScript::label).requiredOnInsert(),
        column("last_update_time", "lastUpdateTime", &RawScript::lastUpdateTime).requiredOnInsert(),
    };

    bool operator==(const RawScript &) const = default;
    [[nodiscard]] Companion toColumns() const;
    [[nodiscard]] Companion toAllColumns() const;
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    [[nodiscard]] std::string toString() const;
    static RawScript read(const Row &row, std::string_view prefix = {});
};

struct RawRule {
    std::int64_t id = 0;
    models::RuleAction ruleAction = models::RuleAction::DOMAIN;
    std::optional<QString> content;
    std::optional<QString> ruleTarget;
    std::optional<QString> ruleProvider;
    std::optional<QString> subRule;
    bool noResolve = false;
    bool src = false;

    static constexpr Table kTable = Table::rules;
    static constexpr auto kColumns = std::tuple{
        column("id", "id", &RawRule::id),
        column("rule_action", "ruleAction", &RawRule::ruleAction),
        column("content", "content", &RawRule::content),
        column("rule_target", "ruleTarget", &RawRule::ruleTarget),
        column("rule_provider", "ruleProvider", &RawRule::ruleProvider),
        column("sub_rule", "subRule", &RawRule::subRule),
        column("no_resolve", "noResolve", &RawRule::noResolve).defaultsTo("0"),
        column("src", "src", &RawRule::src).defaultsTo("0"),
    };

    bool operator==(const RawRule &) const = default;
    [[nodiscard]] Companion toColumns() const;
    [[nodiscard]] Companion toAllColumns() const;
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    static RawRule read(const Row &row, std::string_view prefix = {});
};

struct RawProfileRuleLink {
    QString id;
    std::optional<std::int64_t> profileId;
    std::int64_t ruleId = 0;
    std::optional<models::RuleScene> scene;
    std::optional<QString> order;

    static constexpr Table kTable = Table::profileRuleLinks;
    static constexpr auto kColumns = std::tuple{
        column("id", "id", &RawProfileRuleLink::id).requiredOnInsert(),
        column("profile_id", "profileId", &RawProfileRuleLink::profileId)
            .referencing("profiles (id) ON DELETE CASCADE"),
        column("rule_id", "ruleId", &RawProfileRuleLink::ruleId)
            .referencing("rules (id) ON DELETE CASCADE")
            .requiredOnInsert(),
        column("scene", "scene", &RawProfileRuleLink::scene),
        column("order", "order", &RawProfileRuleLink::order),
    };

    bool operator==(const RawProfileRuleLink &) const = default;
    [[nodiscard]] Companion toColumns() const;
    [[nodiscard]] Companion toAllColumns() const;
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    static RawProfileRuleLink read(const Row &row, std::string_view prefix = {});
};

struct RawProxyGroup {
    std::int64_t id = 0;
    std::optional<std::int64_t> profileId;
    QString name;
    QString type;
    StringList proxies;
    StringList use;
    std::optional<QString> url;
    std::optional<std::int64_t> interval;
    std::optional<std::int64_t> timeout;
    std::optional<std::int64_t> maxFailedTimes;
    std::optional<bool> lazy;
    std::optional<bool> disableUDP;
    std::optional<QString> filter;
    std::optional<QString> excludeFilter;
    std::optional<QString> excludeType;
    std::optional<QString> expectedStatus;
    std::optional<bool> includeAll;
    std::optional<bool> includeAllProxies;
    std::optional<bool> includeAllProviders;
    std::optional<bool> hidden;
    std::optional<QString> icon;
    std::optional<QString> order;

    static constexpr Table kTable = Table::proxyGroups;
    static constexpr auto kColumns = std::tuple{
        column("id", "id", &RawProxyGroup::id),
        column("profile_id", "profileId", &RawProxyGroup::profileId).referencing("profiles (id) ON DELETE CASCADE"),
        column("name", "name", &RawProxyGroup::name).requiredOnInsert(),
        column("type", "type", &RawProxyGroup::type).requiredOnInsert(),
        column("proxies", "proxies", &RawProxyGroup::proxies),
        column("use", "use", &RawProxyGroup::use),
        column("url", "url", &RawProxyGroup::url),
        column("interval", "interval", &RawProxyGroup::interval),
        column("timeout", "timeout", &RawProxyGroup::timeout),
        column("max_failed_times", "maxFailedTimes", &RawProxyGroup::maxFailedTimes),
        column("lazy", "lazy", &RawProxyGroup::lazy),
        column("disable_u_d_p", "disableUDP", &RawProxyGroup::disableUDP),
        column("filter", "filter", &RawProxyGroup::filter),
        column("exclude_filter", "excludeFilter", &RawProxyGroup::excludeFilter),
        column("exclude_type", "excludeType", &RawProxyGroup::excludeType),
        column("expected_status", "expectedStatus", &RawProxyGroup::expectedStatus),
        column("include_all", "includeAll", &RawProxyGroup::includeAll),
        column("include_all_proxies", "includeAllProxies", &RawProxyGroup::includeAllProxies),
        column("include_all_providers", "includeAllProviders", &RawProxyGroup::includeAllProviders),
        column("hidden", "hidden", &RawProxyGroup::hidden),
        column("icon", "icon", &RawProxyGroup::icon),
        column("order", "order", &RawProxyGroup::order),
    };

    bool operator==(const RawProxyGroup &) const = default;
    [[nodiscard]] Companion toColumns() const;
    [[nodiscard]] Companion toAllColumns() const;
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    static RawProxyGroup read(const Row &row, std::string_view prefix = {});
};

struct IconRecord {
    QString url;
    std::int64_t lastAccessed = 0;

    static constexpr Table kTable = Table::iconRecords;
    static constexpr auto kColumns = std::tuple{
        column("url", "url", &IconRecord::url).requiredOnInsert(),
        column("last_accessed", "lastAccessed", &IconRecord::lastAccessed).requiredOnInsert(),
    };

    bool operator==(const IconRecord &) const = default;
    [[nodiscard]] Companion toColumns() const;
    [[nodiscard]] Companion toAllColumns() const;
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    [[nodiscard]] std::string toString() const;
    static IconRecord read(const Row &row, std::string_view prefix = {});
};

}  // namespace quorvel::database
