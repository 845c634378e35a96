#include "models/rule.h"

#include "common/ids/indexing.h"
#include "common/ids/snowflake.h"

namespace quorvel::models {

namespace {

const QString kSrc = QStringLiteral("src");
const QString kNoResolve = QStringLiteral("no-resolve");

bool isFlagWord(const QString &part)
{
    const QString trimmed = part.trimmed();
    return trimmed == kSrc || trimmed == kNoResolve;
}

// The values of a line: the non-empty parts that are not flag words, trimmed.
QStringList valuesOf(const QStringList &parts)
{
    QStringList values;
    for (const QString &part : parts) {
        if (!part.isEmpty() && !isFlagWord(part))
            values.append(part.trimmed());
    }
    return values;
}

bool hasBracketedPayload(RuleAction action)
{
    return action == RuleAction::AND || action == RuleAction::OR || action == RuleAction::NOT
        || action == RuleAction::SUB_RULE;
}

// Splits at the commas outside parentheses. None when the parentheses do not
// balance; such a line is read like any other.
std::optional<QStringList> splitOutsideBrackets(const QString &line)
{
    QStringList parts;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            if (--depth < 0)
                return std::nullopt;
        } else if (c == QLatin1Char(',') && depth == 0) {
            parts.append(line.mid(start, i - start));
            start = i + 1;
        }
    }
    if (depth != 0)
        return std::nullopt;
    parts.append(line.mid(start));
    return parts;
}

} // namespace

Rule Rule::init()
{
    Rule rule;
    rule.id = -1;
    rule.ruleAction = RuleAction::DOMAIN;
    rule.ruleTarget = QStringLiteral("DIRECT");
    return rule;
}

Rule Rule::parse(const QString &line, std::optional<qint64> id)
{
    Rule rule;
    rule.id = common::snowflake().buildId(id);
    if (line.isEmpty()) {
        rule.ruleTarget = QStringLiteral("DIRECT");
        return rule;
    }

    QStringList parts = line.split(QLatin1Char(','));
    QStringList values = valuesOf(parts);
    RuleAction action = RuleAction::DOMAIN;
    if (!values.isEmpty())
        action = RuleActionExt::fromKeyword(values.first()).value_or(RuleAction::DOMAIN);

    // Logical rules and sub-rules carry a bracketed list of conditions whose
    // own commas must not cut the payload.
    bool bracketed = false;
    if (hasBracketedPayload(action)) {
        if (auto outer = splitOutsideBrackets(line)) {
            parts = *outer;
            values = valuesOf(parts);
            bracketed = true;
        }
    }

    if (values.size() < 2)
        throw ReadError("rule line needs a type and at least one more part: \"" + line.toStdString() + "\"");

    rule.ruleAction = action;
    const QString last = values.last();
    QString payload = values[1];
    if (bracketed && values.size() > 3)
        payload = values.mid(1, values.size() - 2).join(QLatin1Char(','));

    if (action == RuleAction::SUB_RULE)
        rule.subRule = last;
    else
        rule.ruleTarget = last;
    if (action == RuleAction::RULE_SET)
        rule.ruleProvider = payload;
    else
        rule.content = payload;

    rule.src = parts.contains(kSrc);
    rule.noResolve = parts.contains(kNoResolve);
    return rule;
}

void to_json(Json &j, const Rule &value)
{
    j = recordJson(value);
}

namespace RuleExt {

QString rawValue(const Rule &rule)
{
    const auto keyword = RuleActionExt::keyword(rule.ruleAction);
    QStringList parts{QString::fromUtf8(keyword.data(), qsizetype(keyword.size()))};
    const QString payload = rule.ruleAction == RuleAction::RULE_SET ? rule.ruleProvider.value_or(QString())
                                                                     : rule.content.value_or(QString());
    // MATCH takes no condition: without one it is written "MATCH,<target>",
    // never with an empty field the core would read as its target.
    if (rule.ruleAction != RuleAction::MATCH || !payload.isEmpty())
        parts.append(payload);
    parts.append(rule.ruleAction == RuleAction::SUB_RULE ? rule.subRule.value_or(QString())
                                                          : rule.ruleTarget.value_or(QString()));
    if (RuleActionExt::hasParams(rule.ruleAction)) {
        if (rule.src)
            parts.append(kSrc);
        if (rule.noResolve)
            parts.append(kNoResolve);
    }
    return parts.join(QLatin1Char(','));
}

Rule autoOrder(const Rule &rule, const std::optional<QString> &firstOrder)
{
    if (rule.order.has_value() && !rule.order->isEmpty())
        return rule;
    Rule placed = rule;
    const std::optional<QString> upper =
        firstOrder.has_value() && !firstOrder->isEmpty() ? firstOrder : std::nullopt;
    placed.order = common::Indexing::generateKeyBetween(std::nullopt, upper);
    return placed;
}

} // namespace RuleExt

QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(Rule)

} // namespace quorvel::models
