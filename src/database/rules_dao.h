#pragma once

#include "database/database.h"
#include "database/converters.h"
#include "database/rows.h"

#include <QList>

#include <set>

namespace quorvel::database {

/// A rule row with the order key of the link it was read through.
struct RuleRow {
    RawRule rule;
    std::optional<QString> order;
    bool operator==(const RuleRow &) const = default;
};

/// A rule to write: its row, and the order key its link takes.
struct RuleWrite {
    Companion rule{Table::rules};
    std::optional<QString> order;
};

/// Routing rules (`rules`) and where each applies (`profile_rule_mapping`): a
/// link per rule and place, carrying the rule's position as an order key.
class RulesDao {
public:
    explicit RulesDao(Database &db) : db_(db) {}

    /// Global rules without a profile; else the profile's links in that scene.
    [[nodiscard]] Query<std::vector<RuleRow>> queryRows(std::optional<std::int64_t> profileId,
                                                        std::optional<models::RuleScene> scene) const;
    [[nodiscard]] Query<std::int64_t> profileCustomRulesCount(std::int64_t profileId) const;
    /// Global rules then the profile's added rules, less the ones it disabled,
    /// each part by order key descending.
    [[nodiscard]] Query<std::vector<RuleRow>> queryAddedRows(std::int64_t profileId) const;

    /// Rule row and its link in one transaction; yields the link's row id.
    QFuture<std::int64_t> put(RuleWrite rule, std::optional<std::int64_t> profileId,
                              std::optional<models::RuleScene> scene) const;
    /// Sets the order key of one link; yields the number of links changed.
    QFuture<std::int64_t> order(QString orderKey, std::int64_t ruleId, std::optional<std::int64_t> profileId,
                                std::optional<models::RuleScene> scene) const;
    QFuture<std::int64_t> orderGlobalRule(QString orderKey, std::int64_t ruleId) const;
    QFuture<std::int64_t> orderProfileAddedRule(std::int64_t profileId, QString orderKey, std::int64_t ruleId) const;
    QFuture<std::int64_t> orderProfileCustomRule(std::int64_t profileId, QString orderKey, std::int64_t ruleId) const;
    /// Deletes the rules; their links go with them.
    QFuture<void> delAll(std::set<std::int64_t> ruleIds) const;
    QFuture<std::int64_t> putDisabledLink(std::int64_t profileId, std::int64_t ruleId) const;
    QFuture<bool> delDisabledLink(std::int64_t profileId, std::int64_t ruleId) const;
    /// Retargets the profile's custom rules that point at a renamed group.
    QFuture<std::int64_t> renameCustomRuleTarget(std::int64_t profileId, QString newTarget, QString oldTarget) const;

    /// Replaces the profile's custom rule list; rules left without any link go.
    void setWithBatch(Batch &batch, std::vector<Companion> rules, std::int64_t profileId) const;
    /// Replaces every rule and every link; links are keyed afresh in list order.
    void restoreWithBatch(Batch &batch, std::vector<Companion> rules, std::vector<RawProfileRuleLink> links) const;
    // The same operations on the shared records.
    [[nodiscard]] Query<QList<models::Rule>> query(std::optional<std::int64_t> profileId = std::nullopt,
                                                   std::optional<models::RuleScene> scene = std::nullopt) const;
    [[nodiscard]] Query<QList<models::Rule>> queryProfileAddedRules(std::int64_t profileId) const;
    [[nodiscard]] Query<QList<models::Rule>> queryProfileCustomRules(std::int64_t profileId) const;
    [[nodiscard]] Query<QList<models::Rule>> queryProfileDisabledRules(std::int64_t profileId) const;
    [[nodiscard]] Query<QList<models::Rule>> queryAddedRules(std::int64_t profileId) const;
    QFuture<std::int64_t> put(const models::Rule &rule, std::optional<std::int64_t> profileId = std::nullopt,
                              std::optional<models::RuleScene> scene = std::nullopt) const;
    QFuture<std::int64_t> putProfileAddedRule(std::int64_t profileId, const models::Rule &rule) const;
    QFuture<std::int64_t> putProfileCustomRule(std::int64_t profileId, const models::Rule &rule) const;
    void setWithBatch(Batch &batch, const QList<models::Rule> &rules, std::int64_t profileId) const;
    void restoreWithBatch(Batch &batch, const QList<models::Rule> &rules,
                          const QList<models::ProfileRuleLink> &links) const;

    /// Gives every link a fresh order key (old descending order becomes ascending).
    QFuture<void> resetOrders() const;

private:
    Database &db_;
};

}  // namespace quorvel::database
