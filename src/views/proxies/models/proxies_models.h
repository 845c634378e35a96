#pragma once
// The proxies page's lists as keyed models fed from the state container: the
// shown groups (one tab each) and the cards of one group. A delay result
// changes one row's delay role; a tab switch or a sort of one group leaves
// the models of the other groups alone.
#include "models/keyed_list_model.h"
#include "models/runtime.h"
#include "models/view_state.h"
#include "panel/records.h"
#include "views/proxies/proxies_rules.h"

#include "providers/state/container.h"

#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

namespace quorvel::proxies {

/// The node metadata the cards read their chips from. The account service
/// publishes into it; tests set it directly.
class NodeMetas : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    [[nodiscard]] static NodeMetas &instance();
    static NodeMetas *create(QQmlEngine *, QJSEngine *);
    [[nodiscard]] const panel::QuorvelNodeMetaMap &map() const;
    void setMap(const panel::QuorvelNodeMetaMap &map);
    /// Follows the account service's node metadata from now on (once per process).
    Q_INVOKABLE void attachAccount();

signals:
    void changed();

private:
    NodeMetas();
    std::unique_ptr<panel::QuorvelNodeMetaMap> m_map;
    bool m_attached = false;
};

struct GroupRow {
    QString name;
    models::GroupType type = models::GroupType::Selector;
    QString icon;
    std::optional<QString> testUrl;
    int proxyCount = 0;
    bool operator==(const GroupRow &) const = default;
};

/// The shown groups, in order, with the current group's index.
class ProxyGroupsModel : public models::KeyedListModel<GroupRow>, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentChanged)
    Q_PROPERTY(QString currentGroupName READ currentGroupName NOTIFY currentChanged)
    Q_PROPERTY(int columns READ columns NOTIFY layoutChanged_)
    Q_PROPERTY(int cardType READ cardType NOTIFY layoutChanged_)

public:
    enum Roles {
        NameRole = Qt::UserRole + 1, ///< the group's name (the key)
        TypeRole,                    ///< GroupType as int
        TypeNameRole,                ///< Selector, URLTest, ...
        IconRole,                    ///< the group's icon text
        TestUrlRole,                 ///< the group's test URL, empty when none
        ProxyCountRole,              ///< proxies shown in the group
    };
    Q_ENUM(Roles)

    explicit ProxyGroupsModel(QObject *parent = nullptr);
    ~ProxyGroupsModel() override;

    [[nodiscard]] int currentIndex() const { return m_currentIndex; }
    [[nodiscard]] QString currentGroupName() const { return m_currentName; }
    [[nodiscard]] int columns() const { return m_columns; }
    [[nodiscard]] int cardType() const { return m_cardType; }
    /// The name at a row, empty outside the list.
    Q_INVOKABLE QString nameAt(int row) const;
    /// The row of a group name, -1 when it is not shown.
    Q_INVOKABLE int indexOf(const QString &name) const { return rowOfKey(name); }

    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;
    void classBegin() override {}
    void componentComplete() override;

    /// Follows this container (the QML element finds its own).
    void attach(state::Container *container);

signals:
    void currentChanged();
    void layoutChanged_();

protected:
    [[nodiscard]] QString keyOf(const GroupRow &row) const override { return row.name; }
    [[nodiscard]] QVariant roleData(const GroupRow &row, int role) const override;

private:
    void apply(const models::ProxiesTabState &state);

    state::Container *m_container = nullptr;
    std::optional<state::Subscription> m_sub;
    int m_currentIndex = -1;
    QString m_currentName;
    int m_columns = 2;
    int m_cardType = 0;
};

struct ProxyRow {
    QString name;
    QString type;
    QString desc;
    std::optional<qint64> delay;
    bool selected = false;
    bool pinned = false;
    QString rate;
    QVariantList chips;
    // Where the delay is read from: the proxy finally used and its test URL.
    QString resolvedName;
    QString url;
    bool operator==(const ProxyRow &) const = default;
};

/// The cards of one shown group, keyed by proxy name.
class GroupProxiesModel : public models::KeyedListModel<ProxyRow>, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString groupName READ groupName WRITE setGroupName NOTIFY groupNameChanged REQUIRED)
    Q_PROPERTY(int groupType READ groupType NOTIFY groupChanged)
    Q_PROPERTY(QString testUrl READ testUrl NOTIFY groupChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectionChanged)

public:
    enum Roles {
        NameRole = Qt::UserRole + 1, ///< the proxy's name (the key)
        TypeRole,                    ///< the proxy's type text
        DescRole,                    ///< type, or a nested group's type and its final proxy
        DelayRole,                   ///< ms; null untested, 0 testing, negative failed
        SelectedRole,                ///< drawn as the group's selection
        PinnedRole,                  ///< the user's pin in a URLTest or Fallback group
        RateRole,                    ///< traffic rate text, empty when none
        ChipsRole,                   ///< [{label, type}] as shown (at most 3 and "+n")
    };
    Q_ENUM(Roles)

    explicit GroupProxiesModel(QObject *parent = nullptr);
    ~GroupProxiesModel() override;

    [[nodiscard]] QString groupName() const { return m_groupName; }
    void setGroupName(const QString &name);
    [[nodiscard]] int groupType() const { return int(m_group.type); }
    [[nodiscard]] QString testUrl() const { return m_group.testUrl.value_or(QString()); }
    [[nodiscard]] int selectedIndex() const { return m_selectedIndex; }
    /// Names of the shown proxies, in order (the group's delay test takes them).
    Q_INVOKABLE QStringList names() const;

    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;
    void classBegin() override {}
    void componentComplete() override;
    void attach(state::Container *container);

    /// How often the rows were worked out in full (a test hook: delays alone must not).
    [[nodiscard]] int fullRebuilds() const { return m_fullRebuilds; }

signals:
    void groupNameChanged();
    void groupChanged();
    void selectionChanged();

protected:
    [[nodiscard]] QString keyOf(const ProxyRow &row) const override { return row.name; }
    [[nodiscard]] QVariant roleData(const ProxyRow &row, int role) const override;

private:
    void subscribe();
    void rebuild();
    void refreshDelays();
    void publish(QList<ProxyRow> rows);

    state::Container *m_container = nullptr;
    std::vector<state::Subscription> m_subs;
    QString m_groupName;
    models::Group m_group;
    int m_selectedIndex = -1;
    int m_fullRebuilds = 0;
    bool m_complete = false;
    QMetaObject::Connection m_metas;
};

} // namespace quorvel::proxies
