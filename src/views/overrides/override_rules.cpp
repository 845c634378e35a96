#include "views/overrides/override_rules.h"

#include "common/ids/snowflake.h"
#include "m3/hct.h"
#include "providers/qml/variant_convert.h"

#include <algorithm>
#include <cmath>

namespace quorvel::overrides {

using models::Rule;
using models::RuleAction;

namespace {

QString fromView(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

bool isLogical(RuleAction action)
{
    return action == RuleAction::AND || action == RuleAction::OR || action == RuleAction::NOT;
}

bool hasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))
        || text.contains(QChar(0x2028)) || text.contains(QChar(0x2029));
}

// True when a comma stands outside every pair of parentheses, or the
// parentheses do not pair up (the rule line is then split at every comma).
bool hasOuterComma(const QString &text)
{
    int depth = 0;
    bool comma = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            if (--depth < 0)
                return text.contains(QLatin1Char(','));
        } else if (c == QLatin1Char(',') && depth == 0) {
            comma = true;
        }
    }
    return comma || (depth != 0 && text.contains(QLatin1Char(',')));
}

QString fieldMessage(FieldFault fault, const QString &label, const l10n::AppLocalizations &messages)
{
    switch (fault) {
    case FieldFault::None:
        return {};
    case FieldFault::Empty:
        return messages.emptyTip(label);
    case FieldFault::Separator:
        return messages.format(QStringLiteral("separatorTip"), label);
    }
    return {};
}

Rule ruleFrom(const QVariantMap &map)
{
    return providers::qml::fromVariant<Rule>(map);
}

RuleDraft draftFromMap(const QVariantMap &map)
{
    RuleDraft draft;
    draft.action = RuleAction(map.value(QStringLiteral("action")).toInt());
    draft.content = map.value(QStringLiteral("content")).toString();
    draft.target = map.value(QStringLiteral("target")).toString();
    draft.noResolve = map.value(QStringLiteral("noResolve")).toBool();
    draft.src = map.value(QStringLiteral("src")).toBool();
    return draft;
}

QVariantMap draftToMap(const RuleDraft &draft)
{
    return {
        {QStringLiteral("action"), int(draft.action)},
        {QStringLiteral("content"), draft.content},
        {QStringLiteral("target"), draft.target},
        {QStringLiteral("noResolve"), draft.noResolve},
        {QStringLiteral("src"), draft.src},
    };
}

double sanitizedDegrees(double degrees)
{
    degrees = std::fmod(degrees, 360.0);
    return degrees < 0 ? degrees + 360.0 : degrees;
}

} // namespace

QColor harmonized(const QColor &design, const QColor &source)
{
    const m3::Hct from = m3::Hct::fromInt(m3::Argb(design.rgba()));
    const m3::Hct to = m3::Hct::fromInt(m3::Argb(source.rgba()));
    const double difference = 180.0 - std::abs(std::abs(from.hue() - to.hue()) - 180.0);
    const double rotation = std::min(difference * 0.5, 15.0);
    const double direction = sanitizedDegrees(to.hue() - from.hue()) <= 180.0 ? 1.0 : -1.0;
    const m3::Hct out = m3::Hct::from(sanitizedDegrees(from.hue() + rotation * direction), from.chroma(), from.tone());
    return QColor::fromRgba(QRgb(out.toInt()));
}

QColor directColor(const QColor &primary)
{
    return harmonized(QColor(0x4C, 0xAF, 0x50), primary);
}

QColor rejectColor(const QColor &primary)
{
    return harmonized(QColor(0xFF, 0x98, 0x00), primary);
}

RowLook checkInvalid(const Rule &rule, bool isAddedRule, std::optional<bool> check)
{
    if (rule.ruleAction != RuleAction::SUB_RULE) {
        const QString target = rule.ruleTarget.value_or(QString()).toUpper();
        if (target == QLatin1String("DIRECT"))
            return {false, TargetTone::Direct};
        if (target == QLatin1String("REJECT"))
            return {false, TargetTone::Reject};
        if (target == QLatin1String("MATCH") && isAddedRule)
            return {false, TargetTone::Tertiary};
    }
    const bool invalid = check.value_or(true);
    return {invalid, invalid ? TargetTone::Error : TargetTone::Tertiary};
}

QString ruleTypeName(RuleAction action)
{
    return fromView(models::enumName(action));
}

QString ruleKeyword(RuleAction action)
{
    return fromView(models::RuleActionExt::keyword(action));
}

QString rowPayload(const Rule &rule)
{
    return rule.ruleAction == RuleAction::RULE_SET ? rule.ruleProvider.value_or(QString())
                                                   : rule.content.value_or(QString());
}

QString rowTarget(const Rule &rule)
{
    return rule.ruleAction == RuleAction::SUB_RULE ? rule.subRule.value_or(QString())
                                                   : rule.ruleTarget.value_or(QString());
}

QString invalidMessage(const Rule &rule, const l10n::AppLocalizations &messages)
{
    if (rule.ruleAction == RuleAction::SUB_RULE)
        return messages.format(QStringLiteral("invalidSubRule"), rule.subRule.value_or(QString()));
    return messages.format(QStringLiteral("invalidPolicy"), rule.ruleTarget.value_or(QString()));
}

QStringList targetEntries()
{
    QStringList entries;
    for (const auto target : models::enumValues<models::RuleTarget>())
        entries.append(fromView(models::enumName(target)));
    entries.append(QStringLiteral("MATCH"));
    return entries;
}

RuleDraft draftFor(const std::optional<Rule> &rule, const RuleDraft &current)
{
    RuleDraft draft = current;
    if (!rule) {
        draft.action = models::RuleActionExt::addedRuleActions().constFirst();
        draft.target = targetEntries().constFirst();
        return draft;
    }
    draft.action = rule->ruleAction;
    draft.content = rule->content.value_or(QString());
    draft.target = rule->ruleTarget.value_or(QString());
    draft.noResolve = rule->noResolve;
    draft.src = rule->src;
    return draft;
}

FieldFault contentFault(const QString &content, RuleAction action)
{
    if (content.isEmpty())
        return FieldFault::Empty;
    if (hasLineBreak(content))
        return FieldFault::Separator;
    if (isLogical(action) ? hasOuterComma(content) : content.contains(QLatin1Char(',')))
        return FieldFault::Separator;
    return FieldFault::None;
}

FieldFault targetFault(const QString &target)
{
    if (target.isEmpty())
        return FieldFault::Empty;
    if (hasLineBreak(target) || target.contains(QLatin1Char(',')))
        return FieldFault::Separator;
    return FieldFault::None;
}

DraftCheck checkDraft(const RuleDraft &draft, const l10n::AppLocalizations &messages)
{
    return {fieldMessage(contentFault(draft.content, draft.action), messages.content(), messages),
            fieldMessage(targetFault(draft.target), messages.ruleTarget(), messages)};
}

Rule submittedRule(const RuleDraft &draft, const std::optional<Rule> &edited, const std::function<qint64()> &newId)
{
    Rule rule;
    rule.id = edited ? edited->id : newId();
    rule.ruleAction = draft.action;
    rule.content = draft.content;
    rule.ruleTarget = draft.target;
    rule.noResolve = draft.noResolve;
    rule.src = draft.src;
    rule.order = edited ? edited->order : std::nullopt;
    return rule;
}

QSet<qint64> toggled(QSet<qint64> selection, qint64 id)
{
    if (!selection.remove(id))
        selection.insert(id);
    return selection;
}

QSet<qint64> selectAll(const QSet<qint64> &selection, const QList<qint64> &loadedIds)
{
    const QSet<qint64> all(loadedIds.cbegin(), loadedIds.cend());
    return selection.contains(all) ? QSet<qint64>{} : all;
}

QList<qint64> idsOf(const QList<Rule> &rules)
{
    QList<qint64> ids;
    ids.reserve(rules.size());
    for (const Rule &rule : rules)
        ids.append(rule.id);
    return ids;
}

models::ItemPosition itemPosition(qsizetype index, qsizetype count)
{
    if (count <= 1)
        return models::ItemPosition::startAndEnd;
    if (index <= 0)
        return models::ItemPosition::start;
    if (index >= count - 1)
        return models::ItemPosition::end;
    return models::ItemPosition::middle;
}

std::optional<std::pair<int, int>> dropMove(int from, int to, int count)
{
    if (from < 0 || from >= count || to < 0 || to >= count || from == to)
        return std::nullopt;
    return std::pair{from, to > from ? to + 1 : to};
}

QString defaultScriptText()
{
    return QStringLiteral("const main = (config) => {\n  return config;\n}");
}

ScriptSaveStep scriptSaveStep(const QString &label, const std::optional<QString> &openedLabel, bool labelExists)
{
    if (label.isEmpty())
        return ScriptSaveStep::AskName;
    if (label != openedLabel && labelExists)
        return ScriptSaveStep::Exists;
    return ScriptSaveStep::Store;
}

QString scriptNameError(const QString &value, const std::optional<QString> &openedLabel, bool valueExists,
                        const l10n::AppLocalizations &messages)
{
    if (value.isEmpty())
        return messages.emptyTip(messages.name());
    if (value != openedLabel && valueExists)
        return messages.existsTip(messages.name());
    return {};
}

models::Script scriptRecord(const std::optional<models::Script> &edited, const QString &label)
{
    if (!edited)
        return models::Script::create(label);
    models::Script record = *edited;
    record.label = label;
    return record;
}

std::optional<qint64> toggledChoice(std::optional<qint64> chosen, qint64 tapped)
{
    if (chosen == tapped)
        return std::nullopt;
    return tapped;
}

// ---- facade

QVariantMap OverrideRules::rowLook(const QVariantMap &rule, bool isAddedRule) const
{
    const RowLook look = checkInvalid(ruleFrom(rule), isAddedRule, std::nullopt);
    return {{QStringLiteral("invalid"), look.invalid}, {QStringLiteral("tone"), int(look.tone)}};
}

QString OverrideRules::typeName(int action) const
{
    return ruleTypeName(RuleAction(action));
}

QString OverrideRules::keyword(int action) const
{
    return ruleKeyword(RuleAction(action));
}

QString OverrideRules::payload(const QVariantMap &rule) const
{
    return rowPayload(ruleFrom(rule));
}

QString OverrideRules::target(const QVariantMap &rule) const
{
    return rowTarget(ruleFrom(rule));
}

QString OverrideRules::rawValue(const QVariantMap &rule) const
{
    return models::RuleExt::rawValue(ruleFrom(rule));
}

QString OverrideRules::invalidMessage(const QVariantMap &rule) const
{
    return overrides::invalidMessage(ruleFrom(rule), l10n::AppLocalizations{});
}

bool OverrideRules::hasParams(int action) const
{
    return models::RuleActionExt::hasParams(RuleAction(action));
}

QVariantList OverrideRules::addedRuleActions() const
{
    QVariantList out;
    for (const RuleAction action : models::RuleActionExt::addedRuleActions())
        out.append(int(action));
    return out;
}

QVariantMap OverrideRules::draftFor(const QVariantMap &rule) const
{
    if (rule.isEmpty())
        return draftToMap(overrides::draftFor(std::nullopt));
    return draftToMap(overrides::draftFor(ruleFrom(rule)));
}

QVariantMap OverrideRules::checkDraft(const QVariantMap &draft) const
{
    const DraftCheck check = overrides::checkDraft(draftFromMap(draft), l10n::AppLocalizations{});
    return {{QStringLiteral("contentError"), check.contentError}, {QStringLiteral("targetError"), check.targetError}};
}

QVariantMap OverrideRules::submit(const QVariantMap &draft, const QVariantMap &edited) const
{
    const std::optional<Rule> rule = edited.isEmpty() ? std::nullopt : std::optional<Rule>(ruleFrom(edited));
    const Rule out = submittedRule(draftFromMap(draft), rule, [] { return common::snowflake().id(); });
    return providers::qml::toVariant(out).toMap();
}

int OverrideRules::itemPosition(int index, int count) const
{
    return int(overrides::itemPosition(index, count));
}

QVariantList OverrideRules::dropMove(int from, int to, int count) const
{
    const auto move = overrides::dropMove(from, to, count);
    if (!move)
        return {};
    return {move->first, move->second};
}

} // namespace quorvel::overrides

#include "moc_override_rules.cpp"
