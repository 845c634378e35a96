#include "views/overrides/models/rule_lists_model.h"

#include "actions/app_services.h"
#include "common/profile_service.h"
#include "providers/database_lists.h"
#include "providers/derived_state.h"
#include "providers/qml/provider_scope.h"
#include "providers/qml/variant_convert.h"
#include "providers/view_providers.h"
#include "common/ids/transient_id.h"

#include <QFile>

namespace quorvel::overrides {

namespace pv = quorvel::providers;
using models::Rule;

// ---- added rules

namespace {

QSet<QString> selectionTexts(const QSet<qint64> &ids)
{
    QSet<QString> texts;
    texts.reserve(ids.size());
    for (const qint64 id : ids)
        texts.insert(QString::number(id));
    return texts;
}

QSet<qint64> selectionIds(const QSet<QString> &texts)
{
    QSet<qint64> ids;
    ids.reserve(texts.size());
    for (const QString &text : texts) {
        if (const auto id = idFromText(text))
            ids.insert(*id);
    }
    return ids;
}

} // namespace

AddedRulesModel::AddedRulesModel(QObject *parent) : ProfileScoped(parent), m_selectionKey(common::Utils::id()) {}
AddedRulesModel::~AddedRulesModel() = default;

void AddedRulesModel::profileIdSet()
{
    // Another profile's list: nothing of it is selected yet.
    if (m_container)
        m_container->notifier(pv::itemsProvider(m_selectionKey))->setState({});
    m_selection.clear();
    emit profileIdChanged();
    emit selectionChanged();
}

void AddedRulesModel::subscribe()
{
    m_subs.clear();
    if (!m_container)
        return;
    m_subs.push_back(m_container->listen<QSet<QString>>(
        pv::itemsProvider(m_selectionKey),
        [this](const auto &, const QSet<QString> &next) { adoptSelection(selectionIds(next)); }, true));
    const auto onList = [this](const auto &, const pv::AsyncList<Rule> &next) {
        apply(next.value() ? *next.value() : QList<Rule>{});
    };
    if (m_profileId)
        m_subs.push_back(m_container->listen<pv::AsyncList<Rule>>(pv::profileAddedRulesProvider(*m_profileId), onList, true));
    else
        m_subs.push_back(m_container->listen<pv::AsyncList<Rule>>(pv::globalRulesProvider, onList, true));
}

std::shared_ptr<pv::RuleListNotifier> AddedRulesModel::notifier() const
{
    if (!m_container)
        return nullptr;
    if (m_profileId)
        return m_container->notifier(pv::profileAddedRulesProvider(*m_profileId));
    return m_container->notifier(pv::globalRulesProvider);
}

void AddedRulesModel::apply(const QList<Rule> &rules)
{
    m_rules = rules;
    // Ids that went away leave the selection with their rows.
    QSet<qint64> kept;
    for (const Rule &rule : rules) {
        if (m_selection.contains(rule.id))
            kept.insert(rule.id);
    }
    if (kept != m_selection) {
        setSelection(kept);
        // The container may hand the set back only once this change is over.
        adoptSelection(kept);
        return;
    }
    republish();
}

void AddedRulesModel::republish()
{
    QList<RuleRow> rows;
    rows.reserve(m_rules.size());
    for (qsizetype i = 0; i < m_rules.size(); ++i)
        rows.append({m_rules[i], m_selection.contains(m_rules[i].id), overrides::itemPosition(i, m_rules.size())});
    setItems(rows);
}

void AddedRulesModel::setSelection(const QSet<qint64> &selection)
{
    if (selection == m_selection)
        return;
    // The container's listener brings the set back here.
    if (m_container && !m_subs.empty())
        m_container->notifier(pv::itemsProvider(m_selectionKey))->setState(selectionTexts(selection));
    else
        adoptSelection(selection);
}

void AddedRulesModel::adoptSelection(const QSet<qint64> &selection)
{
    if (selection == m_selection)
        return;
    m_selection = selection;
    republish();
    emit selectionChanged();
}

void AddedRulesModel::toggle(const QString &ruleId)
{
    if (const auto id = idFromText(ruleId))
        setSelection(toggled(m_selection, *id));
}

void AddedRulesModel::selectAll()
{
    setSelection(overrides::selectAll(m_selection, idsOf(m_rules)));
}

void AddedRulesModel::clearSelection()
{
    setSelection({});
}

void AddedRulesModel::deleteSelected()
{
    if (m_selection.isEmpty())
        return;
    // A copy: the list's change prunes m_selection while the notifier still reads the ids.
    const QSet<qint64> doomed = m_selection;
    if (auto n = notifier())
        n->delAll(doomed);
    setSelection({});
}

void AddedRulesModel::put(const QVariantMap &rule)
{
    auto n = notifier();
    if (!n)
        return;
    try {
        n->put(providers::qml::fromVariant<Rule>(rule));
    } catch (const providers::qml::ConvertError &) {
        // Not a rule: the dialog hands back only rules, so nothing to store.
    }
}

void AddedRulesModel::drop(int from, int to)
{
    const auto move = dropMove(from, to, int(m_rules.size()));
    if (!move)
        return;
    if (auto n = notifier())
        n->order(move->first, move->second);
}

QVariantMap AddedRulesModel::ruleAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return providers::qml::toVariant(itemAt(row).rule).toMap();
}

QHash<int, QByteArray> AddedRulesModel::roleNames() const
{
    return {
        {RuleIdRole, "ruleId"},     {RuleRole, "rule"},         {TypeNameRole, "typeName"},
        {PayloadRole, "payload"},   {TargetRole, "target"},     {InvalidRole, "invalid"},
        {ToneRole, "tone"},         {SelectedRole, "selected"}, {PositionRole, "position"},
    };
}

QList<int> AddedRulesModel::changedRoles(const RuleRow &before, const RuleRow &after) const
{
    if (!(before.rule == after.rule))
        return KeyedListModel::changedRoles(before, after);
    QList<int> roles;
    if (before.selected != after.selected)
        roles.append(SelectedRole);
    if (before.position != after.position)
        roles.append(PositionRole);
    return roles;
}

QVariant AddedRulesModel::roleData(const RuleRow &row, int role) const
{
    switch (role) {
    case RuleIdRole:
        return QString::number(row.rule.id);
    case RuleRole:
        return providers::qml::toVariant(row.rule);
    case TypeNameRole:
        return ruleTypeName(row.rule.ruleAction);
    case PayloadRole:
        return rowPayload(row.rule);
    case TargetRole:
        return rowTarget(row.rule);
    case InvalidRole:
        return checkInvalid(row.rule, true, std::nullopt).invalid;
    case ToneRole:
        return int(checkInvalid(row.rule, true, std::nullopt).tone);
    case SelectedRole:
        return row.selected;
    case PositionRole:
        return int(row.position);
    default:
        return {};
    }
}

// ---- switches of the global rules

GlobalRuleSwitchesModel::GlobalRuleSwitchesModel(QObject *parent) : ProfileScoped(parent) {}
GlobalRuleSwitchesModel::~GlobalRuleSwitchesModel() = default;

void GlobalRuleSwitchesModel::subscribe()
{
    m_subs.clear();
    if (!m_container)
        return;
    const auto again = [this] { rebuild(); };
    follow<pv::AsyncList<Rule>>(pv::globalRulesProvider, again);
    if (m_profileId)
        follow<pv::AsyncList<qint64>>(pv::profileDisabledRuleIdsProvider(*m_profileId), again);
    rebuild();
}

void GlobalRuleSwitchesModel::rebuild()
{
    if (!m_container)
        return;
    const auto rulesState = m_container->read(pv::globalRulesProvider);
    const QList<Rule> rules = rulesState.value() ? *rulesState.value() : QList<Rule>{};
    QSet<qint64> disabled;
    if (m_profileId) {
        // An unloaded list counts as empty: every rule on.
        const auto ids = m_container->read(pv::profileDisabledRuleIdsProvider(*m_profileId));
        if (ids.value())
            disabled = QSet<qint64>(ids.value()->cbegin(), ids.value()->cend());
    }
    QList<RuleSwitchRow> rows;
    rows.reserve(rules.size());
    for (qsizetype i = 0; i < rules.size(); ++i) {
        rows.append({rules[i].id, models::RuleExt::rawValue(rules[i]), !disabled.contains(rules[i].id),
                     overrides::itemPosition(i, rules.size())});
    }
    setItems(rows);
}

void GlobalRuleSwitchesModel::setEnabled(const QString &ruleId, bool enabled)
{
    const auto id = idFromText(ruleId);
    if (!id || !m_container || !m_profileId)
        return;
    auto n = m_container->notifier(pv::profileDisabledRuleIdsProvider(*m_profileId));
    if (enabled)
        n->del(*id);
    else
        n->put(*id);
}

QHash<int, QByteArray> GlobalRuleSwitchesModel::roleNames() const
{
    return {{RuleIdRole, "ruleId"}, {TextRole, "line"}, {EnabledRole, "isEnabled"}, {PositionRole, "position"}};
}

QVariant GlobalRuleSwitchesModel::roleData(const RuleSwitchRow &row, int role) const
{
    switch (role) {
    case RuleIdRole:
        return QString::number(row.id);
    case TextRole:
        return row.text;
    case EnabledRole:
        return row.enabled;
    case PositionRole:
        return int(row.position);
    default:
        return {};
    }
}

// ---- scripts

ScriptsModel::ScriptsModel(QObject *parent) : ProfileScoped(parent) {}
ScriptsModel::~ScriptsModel() = default;

void ScriptsModel::subscribe()
{
    m_subs.clear();
    if (!m_container)
        return;
    const auto again = [this] { rebuild(); };
    follow<pv::AsyncList<models::Script>>(pv::scriptsProvider, again);
    if (m_profileId)
        follow<std::optional<models::Profile>>(pv::profileProvider(*m_profileId), again);
    rebuild();
}

void ScriptsModel::rebuild()
{
    if (!m_container)
        return;
    const auto state = m_container->read(pv::scriptsProvider);
    m_scripts = state.value() ? *state.value() : QList<models::Script>{};
    std::optional<qint64> chosen = m_selected;
    if (m_profileId) {
        const auto profile = m_container->read(pv::profileProvider(*m_profileId));
        chosen = profile ? profile->scriptId : std::nullopt;
    }
    QList<ScriptRow> rows;
    rows.reserve(m_scripts.size());
    bool known = false;
    for (const models::Script &script : m_scripts) {
        rows.append({script.id, script.label, chosen == script.id});
        known = known || chosen == script.id;
    }
    // A profile may name a deleted script: no radio is on then.
    if (!known)
        chosen.reset();
    setItems(rows);
    if (chosen != m_chosen) {
        m_chosen = chosen;
        emit chosenChanged();
    }
}

QString ScriptsModel::chosenLabel() const
{
    const auto script = m_chosen ? scriptOf(*m_chosen) : std::nullopt;
    return script ? script->label : QString();
}

std::optional<models::Script> ScriptsModel::scriptOf(qint64 id) const
{
    return models::ScriptsExt::get(m_scripts, id);
}

void ScriptsModel::tap(const QString &scriptId)
{
    const auto id = idFromText(scriptId);
    if (!id || !m_container)
        return;
    if (!m_profileId) {
        m_selected = toggledChoice(m_selected, *id);
        rebuild();
        return;
    }
    const qint64 tapped = *id;
    m_container->notifier(pv::profilesProvider)->updateProfile(*m_profileId, [tapped](const models::Profile &p) {
        models::Profile next = p;
        next.scriptId = toggledChoice(p.scriptId, tapped);
        return next;
    });
}

void ScriptsModel::clearSelection()
{
    if (!m_selected)
        return;
    m_selected.reset();
    rebuild();
}

QString ScriptsModel::textOf(const QString &scriptId) const
{
    const auto id = idFromText(scriptId);
    const auto script = id ? scriptOf(*id) : std::nullopt;
    if (!script || !m_container)
        return defaultScriptText();
    return m_container->read(actions::profileServiceProvider)->scriptContent(*script).value_or(defaultScriptText());
}

QString ScriptsModel::nameError(const QString &value, const QVariant &openedLabel) const
{
    const std::optional<QString> opened =
        openedLabel.isNull() || !openedLabel.isValid() ? std::nullopt : std::optional<QString>(openedLabel.toString());
    const bool exists = m_container && m_container->notifier(pv::scriptsProvider)->isExits(value);
    return scriptNameError(value, opened, exists, l10n::AppLocalizations{});
}

int ScriptsModel::save(const QString &scriptId, const QString &title, const QString &text)
{
    if (!m_container)
        return int(ScriptSaveStep::AskName);
    const auto id = idFromText(scriptId);
    const auto edited = id ? scriptOf(*id) : std::nullopt;
    const std::optional<QString> opened = edited ? std::optional<QString>(edited->label) : std::nullopt;
    auto scripts = m_container->notifier(pv::scriptsProvider);
    const ScriptSaveStep step = scriptSaveStep(title, opened, scripts->isExits(title));
    if (step != ScriptSaveStep::Store)
        return step == ScriptSaveStep::AskName ? 1 : 2;
    models::Script record = scriptRecord(edited, title);
    record.lastUpdateTime = QDateTime::currentDateTime();
    // The record first: a refused label has returned above, so a script's file
    // is written only for a record that is in the list.
    scripts->put(record);
    try {
        (void)m_container->read(actions::profileServiceProvider)->saveScript(record, text);
    } catch (const std::exception &e) {
        emit saveFailed(QString::fromUtf8(e.what()));
        return 3;
    }
    return 0;
}

void ScriptsModel::remove(const QString &scriptId)
{
    const auto id = idFromText(scriptId);
    if (!id || !m_container)
        return;
    const auto script = scriptOf(*id);
    m_container->notifier(pv::scriptsProvider)->del(*id);
    if (m_selected == id)
        m_selected.reset();
    if (script) {
        const QString path = m_container->read(actions::profileServiceProvider)->scriptPath(*script);
        if (QFile::exists(path))
            QFile::remove(path);
    }
    rebuild();
}

QHash<int, QByteArray> ScriptsModel::roleNames() const
{
    return {{ScriptIdRole, "scriptId"}, {LabelRole, "label"}, {ChosenRole, "chosen"}};
}

QVariant ScriptsModel::roleData(const ScriptRow &row, int role) const
{
    switch (role) {
    case ScriptIdRole:
        return QString::number(row.id);
    case LabelRole:
        return row.label;
    case ChosenRole:
        return row.chosen;
    default:
        return {};
    }
}

} // namespace quorvel::overrides

#include "moc_rule_lists_model.cpp"
