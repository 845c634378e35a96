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

/// The key of a rule link: profile id, rule id and scene name, the absent ones
/// left out, joined with "_".
[[nodiscard]] QString linkKey(const std::optional<std::int64_t> &profileId, std::int64_t ruleId,
                              const std::optional<models::RuleScene> &scene);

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

    bool operator==(const RawProfile &) const = default;
    [[nodiscard]] Companion toColumns() const;
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    static RawProfile read(const Row &row, std::string_view prefix = {});
};

struct RawScript {
    std::int64_t id = 0;
    QString label;
    QDateTime lastUpdateTime;

    bool operator==(const RawScript &) const = default;
    [[nodiscard]] Companion toColumns() const;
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

    bool operator==(const RawRule &) const = default;
    [[nodiscard]] Companion toColumns() const;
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

    bool operator==(const RawProfileRuleLink &) const = default;
    [[nodiscard]] Companion toColumns() const;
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

    bool operator==(const RawProxyGroup &) const = default;
    [[nodiscard]] Companion toColumns() const;
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    static RawProxyGroup read(const Row &row, std::string_view prefix = {});
};

struct IconRecord {
    QString url;
    std::int64_t lastAccessed = 0;

    bool operator==(const IconRecord &) const = default;
    [[nodiscard]] Companion toColumns() const;
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    [[nodiscard]] std::string toString() const;
    static IconRecord read(const Row &row, std::string_view prefix = {});
};

}  // namespace quorvel::database
