#include "views/overrides/custom/models/custom_lists_models.h"

#include "views/overrides/custom/custom_mode_rules.h"

#include "providers/derived_state.h"
#include "providers/qml/provider_scope.h"
#include "providers/qml/variant_convert.h"

namespace quorvel::overrides {

namespace {
std::optional<qint64> textId(const QString &text)
{
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}
} // namespace

QList<CustomGroupRow> customGroupRows(const models::CustomOverwriteDate &date)
{
    QList<CustomGroupRow> rows;
    const auto count = date.proxyGroups.size();
    rows.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const auto &g = date.proxyGroups[i];
        rows.append({QString::number(g.id), g.name, models::enumNameQ(g.type), g.icon.value_or(QString()),
                     groupIsValid(g, date), positionName(itemPosition(i, count))});
    }
    return rows;
}

QList<CustomRuleRow> customRuleRows(const QList<models::Rule> &rules, const models::CustomOverwriteDate &date)
{
    QList<CustomRuleRow> rows;
    const auto count = rules.size();
    rows.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const auto &r = rules[i];
        const auto target = r.ruleAction == models::RuleAction::SUB_RULE ? r.subRule : r.ruleTarget;
        const bool invalid = ruleIsInvalid(r, date.ruleTargets, date.subRules);
        const auto corners = itemPosition(i, count);
        rows.append({QString::number(r.id), models::enumNameQ(r.ruleAction), models::RuleExt::rawValue(r),
                     target.value_or(QString()), invalid, positionName(corners), r, rowPayload(r),
                     checkInvalid(r, false, invalid).tone, corners});
    }
    return rows;
}

// ---------------------------------------------------------------------------

void ProfileFed::componentComplete()
{
    m_complete = true;
    m_container = providers::qml::ProviderScope::containerFor(self(), nullptr);
    refollow();
}

void ProfileFed::setProfile(const QString &id)
{
    m_profileId = id;
    refollow();
}

void ProfileFed::refollow()
{
    m_subs.clear();
    if (!m_complete || !m_container)
        return;
    if (const auto id = textId(m_profileId))
        follow(*m_container, *id);
}

// ---------------------------------------------------------------------------

void CustomGroupsModel::setProfileId(const QString &id)
{
    if (id == m_profileId)
        return;
    setProfile(id);
    emit profileIdChanged();
}

QHash<int, QByteArray> CustomGroupsModel::roleNames() const
{
    return {{IdRole, "groupId"},  {NameRole, "name"},   {TypeNameRole, "typeName"},
            {IconRole, "groupIcon"},   {ValidRole, "valid"}, {PositionRole, "corners"}};
}

QVariant CustomGroupsModel::roleData(const CustomGroupRow &row, int role) const
{
    switch (role) {
    case IdRole:
        return row.id;
    case NameRole:
        return row.name;
    case TypeNameRole:
        return row.typeName;
    case IconRole:
        return row.icon;
    case ValidRole:
        return row.valid;
    case PositionRole:
        return row.position;
    default:
        return {};
    }
}

void CustomGroupsModel::follow(state::Container &container, qint64 profileId)
{
    m_subs.push_back(container.listen<models::CustomOverwriteDate>(
        providers::customOverwriteDateProvider(profileId),
        [this](const auto &, const models::CustomOverwriteDate &date) {
            m_groups = date.proxyGroups;
            setItems(customGroupRows(date));
        },
        true));
}

std::optional<models::ProxyGroup> CustomGroupsModel::group(const QString &id) const
{
    for (const auto &g : m_groups) {
        if (QString::number(g.id) == id)
            return g;
    }
    return std::nullopt;
}

void CustomGroupsModel::reorder(int oldIndex, int newIndex)
{
    const auto profile = textId(m_profileId);
    if (!m_container || !profile || oldIndex < 0 || oldIndex >= m_groups.size() || newIndex < 0
        || newIndex > m_groups.size())
        return;
    m_container->notifier(providers::proxyGroupsProvider(*profile))->order(oldIndex, newIndex);
}

// ---------------------------------------------------------------------------

void CustomRulesModel::setProfileId(const QString &id)
{
    if (id == m_profileId)
        return;
    setProfile(id);
    emit profileIdChanged();
}

QHash<int, QByteArray> CustomRulesModel::roleNames() const
{
    return {{IdRole, "ruleId"}, {TypeNameRole, "typeName"}, {LineRole, "line"},
            {TargetRole, "target"}, {InvalidRole, "invalid"}, {PositionRole, "corners"},
            {RuleRole, "rule"}, {PayloadRole, "payload"}, {ToneRole, "tone"}, {ItemPositionRole, "position"}};
}

QVariant CustomRulesModel::roleData(const CustomRuleRow &row, int role) const
{
    switch (role) {
    case IdRole:
        return row.id;
    case TypeNameRole:
        return row.typeName;
    case LineRole:
        return row.line;
    case TargetRole:
        return row.target;
    case InvalidRole:
        return row.invalid;
    case PositionRole:
        return row.position;
    case RuleRole:
        return providers::qml::toVariant(row.rule);
    case PayloadRole:
        return row.payload;
    case ToneRole:
        return int(row.tone);
    case ItemPositionRole:
        return int(row.corners);
    default:
        return {};
    }
}

void CustomRulesModel::follow(state::Container &container, qint64 profileId)
{
    m_subs.push_back(container.listen<providers::AsyncList<models::Rule>>(
        providers::profileCustomRulesProvider(profileId),
        [this](const auto &, const providers::AsyncList<models::Rule> &next) {
            // Before the first load the list is empty, and stays as it was while reloading.
            m_rules = next.value() ? *next.value() : QList<models::Rule>{};
            apply();
        },
        true));
    m_subs.push_back(container.listen<models::CustomOverwriteDate>(
        providers::customOverwriteDateProvider(profileId),
        [this](const auto &, const models::CustomOverwriteDate &date) {
            m_date = date;
            apply();
        },
        true));
}

void CustomRulesModel::apply()
{
    setItems(customRuleRows(m_rules, m_date));
}

std::optional<models::Rule> CustomRulesModel::rule(const QString &id) const
{
    for (const auto &r : m_rules) {
        if (QString::number(r.id) == id)
            return r;
    }
    return std::nullopt;
}

void CustomRulesModel::deleteRules(const QStringList &ids)
{
    const auto profile = textId(m_profileId);
    if (!m_container || !profile)
        return;
    QSet<qint64> doomed;
    for (const auto &id : ids) {
        if (const auto value = textId(id))
            doomed.insert(*value);
    }
    if (!doomed.isEmpty())
        m_container->notifier(providers::profileCustomRulesProvider(*profile))->delAll(doomed);
}

void CustomRulesModel::reorder(int oldIndex, int newIndex)
{
    const auto profile = textId(m_profileId);
    if (!m_container || !profile || oldIndex < 0 || oldIndex >= m_rules.size() || newIndex < 0
        || newIndex > m_rules.size())
        return;
    m_container->notifier(providers::profileCustomRulesProvider(*profile))->order(oldIndex, newIndex);
}

} // namespace quorvel::overrides

#include "moc_custom_lists_models.cpp"
