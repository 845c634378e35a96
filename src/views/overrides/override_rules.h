#pragma once
// The override screens' rules that need no window: how a rule row looks, what
// the add/edit rule dialog accepts and hands back, the selection of the rule
// lists, the drop of a dragged row, and the steps of saving a script.
#include "l10n/app_localizations.h"
#include "models/profile.h"
#include "models/rule.h"

#include <QColor>
#include <QObject>
#include <QSet>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace quorvel::overrides {

/// The colour role of a row's target name.
enum class TargetTone { Direct, Reject, Tertiary, Error };

struct RowLook {
    bool invalid = false;
    TargetTone tone = TargetTone::Tertiary;
    bool operator==(const RowLook &) const = default;
};

/// `design` with its hue turned towards `source` by half their difference, at
/// most 15 degrees, keeping its chroma and tone: a fixed colour that sits
/// well beside the theme.
[[nodiscard]] QColor harmonized(const QColor &design, const QColor &source);
/// The target colours of DIRECT (a green) and REJECT (an orange) beside `primary`.
[[nodiscard]] QColor directColor(const QColor &primary);
[[nodiscard]] QColor rejectColor(const QColor &primary);

/// Validity and target colour of a rule row. `check` is the list's own check
/// of a target (true: invalid); none when the list has no check, which makes
/// every target but the built-in ones invalid.
[[nodiscard]] RowLook checkInvalid(const models::Rule &rule, bool isAddedRule, std::optional<bool> check);

/// "DOMAIN_SUFFIX": the type as the row shows it.
[[nodiscard]] QString ruleTypeName(models::RuleAction action);
/// "DOMAIN-SUFFIX": the type as the rule line and the dialog show it.
[[nodiscard]] QString ruleKeyword(models::RuleAction action);
/// The row's second line: the rule-set name for RULE_SET, else the content.
[[nodiscard]] QString rowPayload(const models::Rule &rule);
/// The row's right-hand name: the sub-rule for SUB_RULE, else the target.
[[nodiscard]] QString rowTarget(const models::Rule &rule);
/// The info button's message for an invalid row.
[[nodiscard]] QString invalidMessage(const models::Rule &rule, const l10n::AppLocalizations &messages);

/// What the add/edit rule dialog holds while it is open.
struct RuleDraft {
    models::RuleAction action = models::RuleAction::DOMAIN;
    QString content;
    QString target;
    bool noResolve = false;
    bool src = false;
    bool operator==(const RuleDraft &) const = default;
};

/// The target menu: the built-in targets, then "MATCH".
[[nodiscard]] QStringList targetEntries();
/// The dialog's start: the rule's values, or DOMAIN to "DIRECT" for a new rule,
/// keeping what `current` holds of content and flags (a new dialog's is empty).
[[nodiscard]] RuleDraft draftFor(const std::optional<models::Rule> &rule, const RuleDraft &current = {});

/// Why a field of the dialog is refused.
enum class FieldFault {
    None,
    Empty,
    /// A comma or a line break would cut the rule line into other parts and so
    /// change what the rule says; the bracketed conditions of AND, OR and NOT
    /// keep their inner commas, which the rule line reads back whole.
    Separator,
};
[[nodiscard]] FieldFault contentFault(const QString &content, models::RuleAction action);
[[nodiscard]] FieldFault targetFault(const QString &target);

/// The messages under the two fields; both empty when the draft may be submitted.
struct DraftCheck {
    QString contentError;
    QString targetError;
    [[nodiscard]] bool ok() const { return contentError.isEmpty() && targetError.isEmpty(); }
};
[[nodiscard]] DraftCheck checkDraft(const RuleDraft &draft, const l10n::AppLocalizations &messages);

/// The rule the dialog hands back: the edited rule's id and order key, or a
/// fresh id (from `newId`) and no key for a new one; the flags as set, also for
/// a type that takes none.
[[nodiscard]] models::Rule submittedRule(const RuleDraft &draft, const std::optional<models::Rule> &edited,
                                         const std::function<qint64()> &newId);

// ---- selection of a rule list

/// The selection with the id added when absent, removed when present.
[[nodiscard]] QSet<qint64> toggled(QSet<qint64> selection, qint64 id);
/// "Select all": empty when every loaded id is already selected, else all of them.
[[nodiscard]] QSet<qint64> selectAll(const QSet<qint64> &selection, const QList<qint64> &loadedIds);
/// The ids of the list, in order.
[[nodiscard]] QList<qint64> idsOf(const QList<models::Rule> &rules);

/// The rounded corners of the row at `index` of `count`.
[[nodiscard]] models::ItemPosition itemPosition(qsizetype index, qsizetype count);

/// A dragged row dropped at the visual row `to` (counted in the list after the
/// drop) as the lists' move arguments, whose new index counts the rows before
/// the removal; none when the row stays.
[[nodiscard]] std::optional<std::pair<int, int>> dropMove(int from, int to, int count);

// ---- scripts

/// The text a new script starts with.
[[nodiscard]] QString defaultScriptText();

/// What a save of the script editor does next.
enum class ScriptSaveStep {
    AskName, ///< no label yet: the name dialog first
    Exists,  ///< the label belongs to another script: refused, nothing written
    Store,   ///< store the record, then write the text
};
/// `openedLabel` is the label the edited script had when the editor opened
/// (none for a new script); `labelExists` whether some script has `label`.
[[nodiscard]] ScriptSaveStep scriptSaveStep(const QString &label, const std::optional<QString> &openedLabel,
                                            bool labelExists);
/// The name dialog's message for `value`; empty when it may be taken.
[[nodiscard]] QString scriptNameError(const QString &value, const std::optional<QString> &openedLabel,
                                      bool valueExists, const l10n::AppLocalizations &messages);
/// The record to store: the edited script under the new label, or a new one.
[[nodiscard]] models::Script scriptRecord(const std::optional<models::Script> &edited, const QString &label);
/// A tap on a script: the tapped id, or none when it was the chosen one.
[[nodiscard]] std::optional<qint64> toggledChoice(std::optional<qint64> chosen, qint64 tapped);

/// The rules for QML. Rules cross as maps of their fields, ids as text.
class OverrideRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    /// {invalid, tone}: tone 0 direct, 1 reject, 2 tertiary, 3 error.
    Q_INVOKABLE QVariantMap rowLook(const QVariantMap &rule, bool isAddedRule) const;
    Q_INVOKABLE QColor directColor(const QColor &primary) const { return overrides::directColor(primary); }
    Q_INVOKABLE QColor rejectColor(const QColor &primary) const { return overrides::rejectColor(primary); }
    Q_INVOKABLE QString typeName(int action) const;
    Q_INVOKABLE QString keyword(int action) const;
    Q_INVOKABLE QString payload(const QVariantMap &rule) const;
    Q_INVOKABLE QString target(const QVariantMap &rule) const;
    Q_INVOKABLE QString rawValue(const QVariantMap &rule) const;
    Q_INVOKABLE QString invalidMessage(const QVariantMap &rule) const;
    Q_INVOKABLE bool hasParams(int action) const;
    /// The types an added rule may have, as ints in the enumeration's order.
    Q_INVOKABLE QVariantList addedRuleActions() const;
    Q_INVOKABLE QStringList targetEntries() const { return overrides::targetEntries(); }
    /// {action, content, target, noResolve, src} for the rule, or for a new rule.
    Q_INVOKABLE QVariantMap draftFor(const QVariantMap &rule) const;
    /// {contentError, targetError}.
    Q_INVOKABLE QVariantMap checkDraft(const QVariantMap &draft) const;
    /// The rule to hand back for a draft that passed the check.
    Q_INVOKABLE QVariantMap submit(const QVariantMap &draft, const QVariantMap &edited) const;
    Q_INVOKABLE int itemPosition(int index, int count) const;
    /// [old, new] for the lists' move, or an empty list when the row stays.
    Q_INVOKABLE QVariantList dropMove(int from, int to, int count) const;
    Q_INVOKABLE QString defaultScriptText() const { return overrides::defaultScriptText(); }
};

} // namespace quorvel::overrides
