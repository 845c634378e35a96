#pragma once
// The custom-mode editors' rules as plain functions: when quick fill is
// offered, the proxy-group form's checks and fields, the member editors' list
// edits and candidates, the rule form's rows and save checks, and the rule
// list's selection. Checks answer with a message key (none means fine) so the
// pages and the tests judge alike; QML reaches them through CustomModeRules.
#include "enum/enums.h"
#include "models/clash_config.h"
#include "models/proxy_group.h"
#include "models/rule.h"
#include "views/overrides/override_rules.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvel::overrides {

using MessageKey = std::optional<QString>;

// ---------------------------------------------------------------------------
// Custom mode content

/// A count that has not loaded yet is -1, which is not 0: the banner waits.
[[nodiscard]] bool quickFillShown(qint64 groupCount, qint64 ruleCount, bool configHasGroups, bool configHasRules);

// ---------------------------------------------------------------------------
// Lists

/// The kit's name of a corner style: "start", "middle", "end" or "single".
[[nodiscard]] QString positionName(models::ItemPosition position);

// ---------------------------------------------------------------------------
// Proxy-group form

/// The save checks in order: an empty name, then a name another group of the
/// profile (another id) already has.
[[nodiscard]] MessageKey checkGroupSave(const models::ProxyGroup &group, const QList<models::ProxyGroup> &stored);
/// A number field's value: decimal digits only; empty or unreadable is absent.
[[nodiscard]] std::optional<qint64> numberFieldValue(const QString &text);
/// What the member rows show after their label.
enum class MemberBadge { abnormal, check, count };
[[nodiscard]] MemberBadge memberBadge(bool valid, std::optional<bool> includeAll);
/// The five type names in the dialog's order: "Selector" ... "Relay".
[[nodiscard]] QStringList groupTypeNames();
/// The core's spelling of a type ("select", "url-test", ...).
[[nodiscard]] QString groupTypeCoreName(models::GroupType type);
/// A list row's validity: every member a rule target of the profile (DIRECT,
/// REJECT, a configuration proxy, a custom group), every provider one the
/// configuration declares; absent lists are empty.
[[nodiscard]] bool groupIsValid(const models::ProxyGroup &group, const models::CustomOverwriteDate &date);

// ---------------------------------------------------------------------------
// Member editors

/// The list without every name of the removal set.
[[nodiscard]] QStringList withoutNames(const QStringList &names, const QSet<QString> &removed);
/// A member row's corners among the rows that are not on their way out: the
/// rows marked for removal still show while they slide away, but the rows
/// that stay round their ends as if the marked ones were gone already.
[[nodiscard]] models::ItemPosition visualPosition(const QStringList &names, qsizetype index,
                                                  const QSet<QString> &removing);
/// The list followed by the picks, in the order they were picked.
[[nodiscard]] QStringList withPicks(const QStringList &names, const QStringList &picks);
/// A reorder as reorderable lists report it (the new index counts the moved row
/// as still present); an index out of range leaves the list as it is.
[[nodiscard]] QStringList reorderedNames(QStringList names, qsizetype oldIndex, qsizetype newIndex);
/// A member's subtitle: its type from the map; else "direct"/"reject" for the
/// built-in targets; else none.
[[nodiscard]] std::optional<QString> memberSubtitle(const QString &name, const models::StringMap &typeMap);

/// One offered name of the add page and the section it sits in.
struct Candidate {
    QString name;
    QString subtitle;
    bool operator==(const Candidate &) const = default;
};
struct ProxyCandidates {
    QList<Candidate> targets; ///< "targets": DIRECT, REJECT
    QList<Candidate> groups;  ///< "groups": the profile's custom groups
    QList<Candidate> proxies; ///< "proxies": the configuration's proxies
    /// "No data" is shown when neither a group nor a proxy is left, whatever the targets.
    [[nodiscard]] bool noData() const { return groups.isEmpty() && proxies.isEmpty(); }
    bool operator==(const ProxyCandidates &) const = default;
};
/// The add page's candidates: never a current member, never the group's own
/// name as typed in the form.
[[nodiscard]] ProxyCandidates proxyCandidates(const models::CustomOverwriteDate &date, const QStringList &members,
                                              const QString &ownName);
/// The configuration's proxy providers not used yet, in its order.
[[nodiscard]] QStringList providerCandidates(const QStringList &declared, const QStringList &used);

// ---------------------------------------------------------------------------
// Rule form and list

enum class PayloadRow { none, ruleSet, content };
enum class TargetRow { subRule, target };
[[nodiscard]] PayloadRow payloadRow(models::RuleAction action);
[[nodiscard]] TargetRow targetRow(models::RuleAction action);
/// Whether the "Additional parameters" section (the two flags) is shown.
[[nodiscard]] bool showsFlags(models::RuleAction action);
/// The save checks in order: the payload (none for MATCH, whose row is
/// hidden), then the target (the sub-rule for SUB_RULE).
[[nodiscard]] MessageKey checkRuleSave(const models::Rule &rule);
/// Drawn invalid: a SUB_RULE whose sub-rule is unknown, any other rule whose
/// target is unknown; exact names, an absent name is never known.
[[nodiscard]] bool ruleIsInvalid(const models::Rule &rule, const models::StringSet &ruleTargets,
                                 const models::StringSet &subRules);
/// "Select all": everything, or nothing when everything is selected already.
[[nodiscard]] QSet<qint64> selectAllToggled(const QSet<qint64> &selection, const QList<models::Rule> &rules);

/// The rules for QML. Message keys come back as texts; empty means fine.
class CustomModeRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE bool quickFillShown(qint64 groupCount, qint64 ruleCount, bool configHasGroups,
                                    bool configHasRules) const
    {
        return overrides::quickFillShown(groupCount, ruleCount, configHasGroups, configHasRules);
    }
    /// The kit's corner name of row `index` of `count`.
    Q_INVOKABLE QString itemPosition(int index, int count) const
    {
        return positionName(overrides::itemPosition(index, count));
    }
    Q_INVOKABLE QString visualPosition(const QStringList &names, int index, const QStringList &removing) const
    {
        return positionName(overrides::visualPosition(names, index, QSet<QString>(removing.begin(), removing.end())));
    }
    Q_INVOKABLE QStringList groupTypeNames() const { return overrides::groupTypeNames(); }
    /// The field's integer as text, or empty for absent.
    Q_INVOKABLE QString numberFieldValue(const QString &text) const;
    /// "abnormal", "check" or "count".
    Q_INVOKABLE QString memberBadge(bool valid, const QVariant &includeAll) const;
    /// "none", "ruleSet" or "content".
    Q_INVOKABLE QString payloadRow(int action) const;
    Q_INVOKABLE bool showsSubRule(int action) const;
    Q_INVOKABLE bool showsFlags(int action) const;
    /// Rule type names in picker order (the enum names).
    Q_INVOKABLE QStringList ruleTypeNames() const;
    /// The message key of a rule type's description.
    Q_INVOKABLE QString ruleTypeDescKey(int action) const;
};

} // namespace quorvel::overrides
