#pragma once
// The custom groups and custom rules of one profile as keyed models fed from
// the state container: a saved group or rule repaints its own row, a reorder
// moves one row, and a change of the profile's configuration repaints only the
// rows whose validity it changes.
#include "models/clash_config.h"
#include "models/keyed_list_model.h"
#include "models/rule.h"

#include "providers/state/container.h"
#include "views/overrides/override_rules.h"

#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace quorvel::overrides {

struct CustomGroupRow {
    QString id; // 64-bit ids cross into QML as text
    QString name;
    QString typeName;
    QString icon;
    bool valid = true;
    QString position; // the kit's corner name: start, middle, end or single
    bool operator==(const CustomGroupRow &) const = default;
};

struct CustomRuleRow {
    QString id;
    QString typeName; // the enum name, e.g. DOMAIN_SUFFIX
    QString line;     // the rule line the core gets
    QString target;   // the sub-rule for SUB_RULE
    bool invalid = false;
    QString position;
    // What the override screen's rule row shows besides.
    models::Rule rule;
    QString payload;
    TargetTone tone = TargetTone::Tertiary;
    models::ItemPosition corners = models::ItemPosition::startAndEnd;
    bool operator==(const CustomRuleRow &) const = default;
};

[[nodiscard]] QList<CustomGroupRow> customGroupRows(const models::CustomOverwriteDate &date);
[[nodiscard]] QList<CustomRuleRow> customRuleRows(const QList<models::Rule> &rules,
                                                  const models::CustomOverwriteDate &date);

/// Follows one profile's providers once the QML object is complete.
class ProfileFed : public QQmlParserStatus
{
public:
    void classBegin() override {}
    void componentComplete() override;

protected:
    virtual ~ProfileFed() = default;
    virtual QObject *self() = 0;
    /// Subscribes to the container for the profile; called again when it changes.
    virtual void follow(state::Container &container, qint64 profileId) = 0;
    void setProfile(const QString &id);
    void refollow();

    QString m_profileId;
    bool m_complete = false;
    state::Container *m_container = nullptr;
    std::vector<state::Subscription> m_subs;
};

/// The custom proxy-groups list of a profile, in stored order.
class CustomGroupsModel : public models::KeyedListModel<CustomGroupRow>, public ProfileFed
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString profileId READ profileId WRITE setProfileId NOTIFY profileIdChanged)

public:
    enum Roles {
        IdRole = Qt::UserRole + 1, ///< the group's id as text (the key)
        NameRole,
        TypeNameRole,              ///< Selector, URLTest, ...
        IconRole,                  ///< the icon text, empty for the default icon
        ValidRole,                 ///< every member and provider known to the profile
        PositionRole,              ///< the row's corners: start, middle, end or single
        RuleRole,                  ///< the whole rule as a map of its fields
        PayloadRole,               ///< content, or the rule-set name
        ToneRole,                  ///< TargetTone as int
        ItemPositionRole,          ///< ItemPosition as int, as the override screen's rule row takes it
    };
    Q_ENUM(Roles)

    explicit CustomGroupsModel(QObject *parent = nullptr) : KeyedListModel(parent) {}
    [[nodiscard]] QString profileId() const { return m_profileId; }
    void setProfileId(const QString &id);
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;
    /// The stored group of a row, as the sheet opens it.
    [[nodiscard]] std::optional<models::ProxyGroup> group(const QString &id) const;
    /// Moves a group in the store; indices as reorderable lists report them.
    Q_INVOKABLE void reorder(int oldIndex, int newIndex);

    /// For tests: follows this container instead of the one around the object.
    void attach(state::Container *container) { m_container = container; m_complete = true; refollow(); }

signals:
    void profileIdChanged();

protected:
    [[nodiscard]] QString keyOf(const CustomGroupRow &row) const override { return row.id; }
    [[nodiscard]] QVariant roleData(const CustomGroupRow &row, int role) const override;
    QObject *self() override { return this; }
    void follow(state::Container &container, qint64 profileId) override;

private:
    QList<models::ProxyGroup> m_groups;
};

/// The custom rules list of a profile, in stored order, with each row's validity.
class CustomRulesModel : public models::KeyedListModel<CustomRuleRow>, public ProfileFed
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString profileId READ profileId WRITE setProfileId NOTIFY profileIdChanged)

public:
    enum Roles {
        IdRole = Qt::UserRole + 1, ///< the rule's id as text (the key)
        TypeNameRole,              ///< the enum name of its type
        LineRole,                  ///< its rule line
        TargetRole,                ///< its target, or its sub-rule for SUB_RULE
        InvalidRole,               ///< the target (or sub-rule) is unknown to the profile
        PositionRole,              ///< the row's corners: start, middle, end or single
        RuleRole,                  ///< the whole rule as a map of its fields
        PayloadRole,               ///< content, or the rule-set name
        ToneRole,                  ///< TargetTone as int
        ItemPositionRole,          ///< ItemPosition as int, as the override screen's rule row takes it
    };
    Q_ENUM(Roles)

    explicit CustomRulesModel(QObject *parent = nullptr) : KeyedListModel(parent) {}
    [[nodiscard]] QString profileId() const { return m_profileId; }
    void setProfileId(const QString &id);
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;
    [[nodiscard]] std::optional<models::Rule> rule(const QString &id) const;
    Q_INVOKABLE void reorder(int oldIndex, int newIndex);
    /// Deletes the rules with these ids (text) from the profile's custom rules.
    Q_INVOKABLE void deleteRules(const QStringList &ids);

    void attach(state::Container *container) { m_container = container; m_complete = true; refollow(); }

signals:
    void profileIdChanged();

protected:
    [[nodiscard]] QString keyOf(const CustomRuleRow &row) const override { return row.id; }
    [[nodiscard]] QVariant roleData(const CustomRuleRow &row, int role) const override;
    QObject *self() override { return this; }
    void follow(state::Container &container, qint64 profileId) override;

private:
    void apply();
    QList<models::Rule> m_rules;
    models::CustomOverwriteDate m_date;
};

} // namespace quorvel::overrides
