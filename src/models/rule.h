// A routing rule as the client keeps it, and its rule line: the
// comma-separated form the core reads ("DOMAIN-SUFFIX,example.com,DIRECT").
#pragma once

#include "models/record_fields.h"
#include "models/value_support.h"

namespace quorvel::models {

struct Rule {
    qint64 id = -1; // -1: made in an editor and not yet saved
    RuleAction ruleAction = RuleAction::DOMAIN;
    std::optional<QString> content;      // payload; none for RULE_SET
    std::optional<QString> ruleTarget;   // none for SUB_RULE
    std::optional<QString> ruleProvider; // RULE_SET only
    std::optional<QString> subRule;      // SUB_RULE only
    bool noResolve = false;
    bool src = false;
    std::optional<QString> order; // fractional order key within its list

    static constexpr auto kFields = std::tuple{
        field("id", &Rule::id),
        field("ruleAction", &Rule::ruleAction),
        field("content", &Rule::content),
        field("ruleTarget", &Rule::ruleTarget),
        field("ruleProvider", &Rule::ruleProvider),
        field("subRule", &Rule::subRule),
        field("noResolve", &Rule::noResolve),
        field("src", &Rule::src),
        field("order", &Rule::order),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(Rule)
    [[nodiscard]] QString toString() const;

    // Reads a rule line. Without an id the rule gets a new snowflake id (which
    // throws when the clock went backwards). An empty line gives the blank
    // rule (DOMAIN to DIRECT); a line that leaves fewer than two values throws
    // ReadError. The bracketed payload of AND, OR, NOT and SUB-RULE is kept
    // whole, inner commas included, so rawValue gives the line back.
    [[nodiscard]] static Rule parse(const QString &line, std::optional<qint64> id = std::nullopt);

    // The blank rule the editors start from: id -1, DOMAIN, target DIRECT.
    [[nodiscard]] static Rule init();
};
void to_json(Json &j, const Rule &value);

namespace RuleExt {
// The rule line: keyword, payload, target (sub-rule for SUB_RULE), then for
// the types that take flags "src" and "no-resolve" when set, joined by ",".
[[nodiscard]] QString rawValue(const Rule &rule);
// The rule unchanged when it has a non-empty order key; otherwise a copy whose
// key sorts before `firstOrder`, the key of the list's current first item
// ("a0" for an empty list).
[[nodiscard]] Rule autoOrder(const Rule &rule, const std::optional<QString> &firstOrder);
} // namespace RuleExt

} // namespace quorvel::models
