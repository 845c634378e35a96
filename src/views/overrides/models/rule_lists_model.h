#pragma once
// The override screens' long lists as keyed models fed from the state
// container: the added rules (global, or one profile's), the per-profile
// switches of the global rules, and the saved scripts. Each list's selection
// lives with its model, one per opened screen, so a new screen starts with none.
#include "models/keyed_list_model.h"
#include "models/profile.h"
#include "models/rule.h"
#include "views/overrides/override_rules.h"
#include "views/overrides/profile_scoped.h"

#include "providers/database_lists.h"
#include "providers/state/container.h"

#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace quorvel::overrides {

/// What one rule row shows.
struct RuleRow {
    models::Rule rule;
    bool selected = false;
    models::ItemPosition position = models::ItemPosition::startAndEnd;
    bool operator==(const RuleRow &) const = default;
};

/// The global added rules (no profile id) or the rules added to one profile,
/// in their stored order, with the list's selection and its commands. The
/// selection is kept in the state container's item set under a key made for
/// this model, so every opening of a list starts with its own, empty one.
class AddedRulesModel : public ProfileScoped<models::KeyedListModel<RuleRow, qint64>>
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    /// The profile whose added rules are shown, as text; empty: the global added rules.
    Q_PROPERTY(QString profileId READ profileId WRITE setProfileId NOTIFY profileIdChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)

public:
    enum Roles {
        RuleIdRole = Qt::UserRole + 1, ///< the rule's id as text (the key)
        RuleRole,                      ///< the whole rule as a map of its fields
        TypeNameRole,                  ///< "DOMAIN_SUFFIX"
        PayloadRole,                   ///< content, or the rule-set name
        TargetRole,                    ///< target, or the sub-rule name
        InvalidRole,                   ///< drawn with the error look and the info button
        ToneRole,                      ///< TargetTone as int
        SelectedRole,                  ///< in the list's selection
        PositionRole,                  ///< ItemPosition as int, for the rounded corners
    };
    Q_ENUM(Roles)

    explicit AddedRulesModel(QObject *parent = nullptr);
    ~AddedRulesModel() override;

    [[nodiscard]] int selectedCount() const { return int(m_selection.size()); }
    [[nodiscard]] const QSet<qint64> &selection() const { return m_selection; }
    /// The key of this list's selection in the container's item sets.
    [[nodiscard]] const QString &selectionKey() const { return m_selectionKey; }

    Q_INVOKABLE void toggle(const QString &ruleId);
    Q_INVOKABLE void selectAll();
    Q_INVOKABLE void clearSelection();
    /// Deletes the selected rules and empties the selection.
    Q_INVOKABLE void deleteSelected();
    /// Stores a rule the dialog handed back (a map of its fields).
    Q_INVOKABLE void put(const QVariantMap &rule);
    /// A dragged row dropped at visual row `to`.
    Q_INVOKABLE void drop(int from, int to);
    Q_INVOKABLE QVariantMap ruleAt(int row) const;

    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

signals:
    void profileIdChanged();
    void selectionChanged();

protected:
    [[nodiscard]] qint64 keyOf(const RuleRow &row) const override { return row.rule.id; }
    [[nodiscard]] QVariant roleData(const RuleRow &row, int role) const override;
    /// From the fields: a selection change is one role, not every role converted and compared.
    [[nodiscard]] QList<int> changedRoles(const RuleRow &before, const RuleRow &after) const override;

private:
    void profileIdSet() override;
    void subscribe() override;
    void apply(const QList<models::Rule> &rules);
    void republish();
    void setSelection(const QSet<qint64> &selection);
    void adoptSelection(const QSet<qint64> &selection);
    [[nodiscard]] std::shared_ptr<providers::RuleListNotifier> notifier() const;

    QList<models::Rule> m_rules;
    QString m_selectionKey;
    QSet<qint64> m_selection; // the ids of the container's set, as numbers
};

struct RuleSwitchRow {
    qint64 id = 0;
    QString text;
    bool enabled = true;
    models::ItemPosition position = models::ItemPosition::startAndEnd;
    bool operator==(const RuleSwitchRow &) const = default;
};

/// The global added rules with their switch for one profile.
class GlobalRuleSwitchesModel : public ProfileScoped<models::KeyedListModel<RuleSwitchRow, qint64>>
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString profileId READ profileId WRITE setProfileId NOTIFY profileIdChanged REQUIRED)

public:
    enum Roles {
        RuleIdRole = Qt::UserRole + 1, ///< the rule's id as text (the key)
        TextRole,                      ///< the rule line
        EnabledRole,                   ///< not switched off for the profile
        PositionRole,                  ///< ItemPosition as int
    };
    Q_ENUM(Roles)

    explicit GlobalRuleSwitchesModel(QObject *parent = nullptr);
    ~GlobalRuleSwitchesModel() override;

    /// Switches the rule on or off for the profile.
    Q_INVOKABLE void setEnabled(const QString &ruleId, bool enabled);

    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

signals:
    void profileIdChanged();

protected:
    [[nodiscard]] qint64 keyOf(const RuleSwitchRow &row) const override { return row.id; }
    [[nodiscard]] QVariant roleData(const RuleSwitchRow &row, int role) const override;

private:
    void profileIdSet() override { emit profileIdChanged(); }
    void subscribe() override;
    void rebuild();

};

struct ScriptRow {
    qint64 id = 0;
    QString label;
    bool chosen = false;
    bool operator==(const ScriptRow &) const = default;
};

/// The saved scripts with one mark: the profile's chosen script (with a
/// profile id) or the scripts screen's selection (without one).
class ScriptsModel : public ProfileScoped<models::KeyedListModel<ScriptRow, qint64>>
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    /// The profile whose script is chosen here; empty for the scripts screen.
    Q_PROPERTY(QString profileId READ profileId WRITE setProfileId NOTIFY profileIdChanged)
    /// The marked script's id as text, empty for none.
    Q_PROPERTY(QString chosenId READ chosenId NOTIFY chosenChanged)
    Q_PROPERTY(QString chosenLabel READ chosenLabel NOTIFY chosenChanged)

public:
    enum Roles {
        ScriptIdRole = Qt::UserRole + 1, ///< the script's id as text (the key)
        LabelRole,
        ChosenRole, ///< the radio or the selection is on
    };
    Q_ENUM(Roles)

    explicit ScriptsModel(QObject *parent = nullptr);
    ~ScriptsModel() override;

    [[nodiscard]] QString chosenId() const { return m_chosen ? QString::number(*m_chosen) : QString(); }
    [[nodiscard]] QString chosenLabel() const;

    /// A tap on a script: with a profile, chooses it for the profile (or clears
    /// the choice when it was chosen); without, selects it (or clears).
    Q_INVOKABLE void tap(const QString &scriptId);
    Q_INVOKABLE void clearSelection();

    // ---- the scripts screen's editor

    /// The text the editor opens with: the script's file, or the default text.
    Q_INVOKABLE QString textOf(const QString &scriptId) const;
    /// Whether `value` can name the script (the editor's label when it opened is `openedLabel`,
    /// null for a new script); the name dialog's message, empty when it may.
    Q_INVOKABLE QString nameError(const QString &value, const QVariant &openedLabel) const;
    /// Saves the editor: 0 stored (close the editor), 1 a name is needed, 2 the name is
    /// taken, 3 stored but the text could not be written (saveFailed says why).
    /// The label is checked before anything is written, and the text is written
    /// only once the record is in the list.
    Q_INVOKABLE int save(const QString &scriptId, const QString &title, const QString &text);
    /// Deletes the script with its file and clears the selection.
    Q_INVOKABLE void remove(const QString &scriptId);

    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

signals:
    void profileIdChanged();
    void chosenChanged();
    /// A save's text could not be written; the record stays as stored.
    void saveFailed(const QString &message);

protected:
    [[nodiscard]] qint64 keyOf(const ScriptRow &row) const override { return row.id; }
    [[nodiscard]] QVariant roleData(const ScriptRow &row, int role) const override;

private:
    void profileIdSet() override { emit profileIdChanged(); }
    void subscribe() override;
    void rebuild();
    [[nodiscard]] std::optional<models::Script> scriptOf(qint64 id) const;

    std::optional<qint64> m_selected; // the scripts screen's selection
    std::optional<qint64> m_chosen;
    QList<models::Script> m_scripts;
};

} // namespace quorvel::overrides
