#include "views/overrides/custom/custom_mode_rules.h"

#include "enum/enums.h"
#include "models/display_texts.h"

namespace quorvel::overrides {

using models::RuleAction;

bool quickFillShown(qint64 groupCount, qint64 ruleCount, bool configHasGroups, bool configHasRules)
{
    return (groupCount == 0 && configHasGroups) || (ruleCount == 0 && configHasRules);
}

QString positionName(models::ItemPosition position)
{
    return position == models::ItemPosition::startAndEnd ? QStringLiteral("single") : models::enumNameQ(position);
}

MessageKey checkGroupSave(const models::ProxyGroup &group, const QList<models::ProxyGroup> &stored)
{
    if (group.name.isEmpty())
        return QStringLiteral("proxyGroupNameEmpty");
    for (const auto &other : stored) {
        if (other.id != group.id && other.name == group.name)
            return QStringLiteral("proxyGroupNameDuplicate");
    }
    return std::nullopt;
}

std::optional<qint64> numberFieldValue(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

MemberBadge memberBadge(bool valid, std::optional<bool> includeAll)
{
    if (!valid)
        return MemberBadge::abnormal;
    return includeAll.value_or(false) ? MemberBadge::check : MemberBadge::count;
}

QStringList groupTypeNames()
{
    QStringList names;
    for (const auto type : models::enumValues<models::GroupType>())
        names << models::enumNameQ(type);
    return names;
}

QString groupTypeCoreName(models::GroupType type)
{
    const auto text = models::enumJson(type);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

bool groupIsValid(const models::ProxyGroup &group, const models::CustomOverwriteDate &date)
{
    for (const auto &name : group.proxies.value_or(QStringList{})) {
        if (!date.ruleTargets.contains(name))
            return false;
    }
    for (const auto &name : group.use.value_or(QStringList{})) {
        if (!date.proxyProviders.contains(name))
            return false;
    }
    return true;
}

QStringList withoutNames(const QStringList &names, const QSet<QString> &removed)
{
    QStringList out;
    out.reserve(names.size());
    for (const auto &name : names) {
        if (!removed.contains(name))
            out << name;
    }
    return out;
}

QStringList withPicks(const QStringList &names, const QStringList &picks)
{
    return names + picks;
}

models::ItemPosition visualPosition(const QStringList &names, qsizetype index, const QSet<QString> &removing)
{
    qsizetype shownBefore = 0;
    qsizetype shown = 0;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (removing.contains(names[i]))
            continue;
        if (i < index)
            ++shownBefore;
        ++shown;
    }
    return itemPosition(shownBefore, std::max<qsizetype>(shown, 1));
}

QStringList reorderedNames(QStringList names, qsizetype oldIndex, qsizetype newIndex)
{
    if (oldIndex < 0 || oldIndex >= names.size() || newIndex < 0 || newIndex > names.size())
        return names;
    if (oldIndex < newIndex)
        --newIndex;
    const QString name = names.takeAt(oldIndex);
    names.insert(newIndex, name);
    return names;
}

std::optional<QString> memberSubtitle(const QString &name, const models::StringMap &typeMap)
{
    if (auto type = typeMap.value(name))
        return type;
    if (models::RuleTargetExt::baseTargets().contains(name))
        return name.toLower();
    return std::nullopt;
}

ProxyCandidates proxyCandidates(const models::CustomOverwriteDate &date, const QStringList &members,
                                const QString &ownName)
{
    QSet<QString> excluded(members.begin(), members.end());
    excluded.insert(ownName);
    ProxyCandidates out;
    for (const auto &target : models::RuleTargetExt::baseTargets()) {
        if (!excluded.contains(target))
            out.targets.append({target, target.toLower()});
    }
    for (const auto &group : date.proxyGroups) {
        if (!excluded.contains(group.name))
            out.groups.append({group.name, groupTypeCoreName(group.type)});
    }
    for (const auto &proxy : date.proxies) {
        if (!excluded.contains(proxy.name))
            out.proxies.append({proxy.name, proxy.type});
    }
    return out;
}

QStringList providerCandidates(const QStringList &declared, const QStringList &used)
{
    QStringList out;
    for (const auto &name : declared) {
        if (!used.contains(name))
            out << name;
    }
    return out;
}

PayloadRow payloadRow(RuleAction action)
{
    if (action == RuleAction::MATCH)
        return PayloadRow::none;
    return action == RuleAction::RULE_SET ? PayloadRow::ruleSet : PayloadRow::content;
}

TargetRow targetRow(RuleAction action)
{
    return action == RuleAction::SUB_RULE ? TargetRow::subRule : TargetRow::target;
}

bool showsFlags(RuleAction action)
{
    return models::RuleActionExt::hasParams(action);
}

MessageKey checkRuleSave(const models::Rule &rule)
{
    const auto empty = [](const std::optional<QString> &text) { return !text || text->isEmpty(); };
    // MATCH has no payload row, so nothing could ever fill one: it needs none.
    switch (payloadRow(rule.ruleAction)) {
    case PayloadRow::ruleSet:
        if (empty(rule.ruleProvider))
            return QStringLiteral("proxyProvidersNotEmpty");
        break;
    case PayloadRow::content:
        if (empty(rule.content))
            return QStringLiteral("contentNotEmpty");
        break;
    case PayloadRow::none:
        break;
    }
    if (targetRow(rule.ruleAction) == TargetRow::subRule) {
        if (empty(rule.subRule))
            return QStringLiteral("subRuleNotEmpty");
    } else if (empty(rule.ruleTarget)) {
        return QStringLiteral("splitStrategyNotEmpty");
    }
    return std::nullopt;
}

bool ruleIsInvalid(const models::Rule &rule, const models::StringSet &ruleTargets, const models::StringSet &subRules)
{
    if (rule.ruleAction == RuleAction::SUB_RULE)
        return !rule.subRule || !subRules.contains(*rule.subRule);
    return !rule.ruleTarget || !ruleTargets.contains(*rule.ruleTarget);
}

QSet<qint64> selectAllToggled(const QSet<qint64> &selection, const QList<models::Rule> &rules)
{
    QSet<qint64> all;
    for (const auto &rule : rules)
        all.insert(rule.id);
    return selection.contains(all) ? QSet<qint64>{} : all;
}

// ---------------------------------------------------------------------------

QString CustomModeRules::numberFieldValue(const QString &text) const
{
    const auto value = overrides::numberFieldValue(text);
    return value ? QString::number(*value) : QString();
}

QString CustomModeRules::memberBadge(bool valid, const QVariant &includeAll) const
{
    const std::optional<bool> flag = includeAll.isValid() && !includeAll.isNull()
        ? std::optional<bool>(includeAll.toBool())
        : std::nullopt;
    switch (overrides::memberBadge(valid, flag)) {
    case MemberBadge::abnormal:
        return QStringLiteral("abnormal");
    case MemberBadge::check:
        return QStringLiteral("check");
    case MemberBadge::count:
        break;
    }
    return QStringLiteral("count");
}

namespace {
std::optional<RuleAction> actionAt(int index)
{
    const auto values = models::enumValues<RuleAction>();
    if (index < 0 || std::size_t(index) >= values.size())
        return std::nullopt;
    return values[std::size_t(index)];
}
} // namespace

QString CustomModeRules::payloadRow(int action) const
{
    const auto a = actionAt(action);
    switch (a ? overrides::payloadRow(*a) : PayloadRow::content) {
    case PayloadRow::none:
        return QStringLiteral("none");
    case PayloadRow::ruleSet:
        return QStringLiteral("ruleSet");
    case PayloadRow::content:
        break;
    }
    return QStringLiteral("content");
}

bool CustomModeRules::showsSubRule(int action) const
{
    const auto a = actionAt(action);
    return a && overrides::targetRow(*a) == TargetRow::subRule;
}

bool CustomModeRules::showsFlags(int action) const
{
    const auto a = actionAt(action);
    return a && overrides::showsFlags(*a);
}

QStringList CustomModeRules::ruleTypeNames() const
{
    QStringList names;
    for (const auto action : models::enumValues<RuleAction>())
        names << models::enumNameQ(action);
    return names;
}

QString CustomModeRules::ruleTypeDescKey(int action) const
{
    const auto a = actionAt(action);
    return a ? models::RuleActionExt::descKey(*a) : QString();
}

} // namespace quorvel::overrides

#include "moc_custom_mode_rules.cpp"
