#pragma once
// The list layout of the proxies page: every shown group as a foldable header
// with its cards in rows below it, in one scrolling list. Every item's height
// is known from the text metrics, so the model places the items itself and
// hands the view only those near the viewport; scrolling adds and drops rows
// at the edges, and the pinned header and the scroll targets are worked out
// from the same offsets without laying anything out.
#include "models/keyed_list_model.h"
#include "models/view_state.h"
#include "views/proxies/proxies_rules.h"

#include "providers/state/container.h"

#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace quorvel::proxies {

class GroupProxiesModel;

/// One placed item of the list: a group header or a row of cards.
struct ListRow {
    QString key;
    ListItemKind kind = ListItemKind::header;
    int group = -1;
    QString groupName;
    models::GroupType groupType = models::GroupType::Selector;
    QString icon;
    QString testUrl;
    bool unfolded = false;
    QString selectedName; // headers: the proxy drawn as the group's selection
    double y = 0;         // from the top of the content, without the list's padding
    double height = 0;
    int firstProxy = 0;
    bool operator==(const ListRow &) const = default;
};

/// The items of the list layout near the viewport, placed by known heights.
class ProxiesListModel : public models::KeyedListModel<ListRow>, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(double itemHeight READ itemHeight WRITE setItemHeight NOTIFY geometryChanged)
    Q_PROPERTY(double headerHeight READ headerHeight WRITE setHeaderHeight NOTIFY geometryChanged)
    Q_PROPERTY(double viewportY READ viewportY WRITE setViewportY NOTIFY viewportChanged)
    Q_PROPERTY(double viewportHeight READ viewportHeight WRITE setViewportHeight NOTIFY viewportChanged)
    Q_PROPERTY(double contentHeight READ contentHeight NOTIFY geometryChanged)
    Q_PROPERTY(int columns READ columns NOTIFY geometryChanged)
    Q_PROPERTY(int cardType READ cardType NOTIFY geometryChanged)
    Q_PROPERTY(int groupCount READ groupCount NOTIFY geometryChanged)
    /// Rises with every new placement (the pinned header binds to it).
    Q_PROPERTY(int revision READ revision NOTIFY geometryChanged)

public:
    enum Roles {
        KindRole = Qt::UserRole + 1, ///< ListItemKind as int: 0 header, 2 row
        GroupNameRole,               ///< the group's name
        GroupTypeRole,               ///< GroupType as int
        TypeNameRole,                ///< Selector, URLTest, ...
        IconRole,                    ///< the group's icon text
        TestUrlRole,                 ///< the group's test URL, empty when none
        UnfoldedRole,                ///< whether the group shows its cards
        SelectedNameRole,            ///< headers: the group's selected proxy, empty when none
        YRole,                       ///< top of the item in the content
        HeightRole,                  ///< the item's known height
        FirstProxyRole,              ///< rows: index of the row's first proxy in the group
    };
    Q_ENUM(Roles)

    explicit ProxiesListModel(QObject *parent = nullptr);
    ~ProxiesListModel() override;

    [[nodiscard]] double itemHeight() const { return m_itemHeight; }
    void setItemHeight(double height);
    [[nodiscard]] double headerHeight() const { return m_headerHeight; }
    void setHeaderHeight(double height);
    [[nodiscard]] double viewportY() const { return m_viewportY; }
    void setViewportY(double y);
    [[nodiscard]] double viewportHeight() const { return m_viewportHeight; }
    void setViewportHeight(double height);
    [[nodiscard]] double contentHeight() const { return m_contentHeight; }
    [[nodiscard]] int columns() const { return m_columns; }
    [[nodiscard]] int cardType() const { return int(m_state.proxyCardType); }
    [[nodiscard]] int groupCount() const { return int(m_state.groups.size()); }
    [[nodiscard]] int revision() const { return m_revision; }

    /// The pinned header at scroll position x: {offset, currentIndex}.
    Q_INVOKABLE QVariantMap headerState(double x) const;
    /// The header's data of the shown group at an index (empty outside the list).
    Q_INVOKABLE QVariantMap groupAt(int index) const;
    /// The header offset of a shown group (the first group's for an unknown
    /// name); 0 while the list fits its viewport.
    Q_INVOKABLE double groupOffset(const QString &name) const;
    /// Where a fold scrolls first so the header stays in sight; -1 when it is in sight.
    Q_INVOKABLE double foldScrollTarget(const QString &name) const;
    /// Where locate scrolls: the selected proxy's row just below the pinned header.
    Q_INVOKABLE double locateTarget(const QString &name) const;
    /// The largest scroll position.
    Q_INVOKABLE double maxExtent() const;
    /// Folds an unfolded group and unfolds a folded one (stored in the current profile).
    Q_INVOKABLE void toggle(const QString &name);
    /// The cards of one shown group (made on first use, dropped when it folds or goes).
    Q_INVOKABLE QObject *groupModel(const QString &name);
    /// Names of the proxies a group shows, in order (its header's delay test takes them).
    Q_INVOKABLE QStringList proxyNames(const QString &name) const;

    [[nodiscard]] const ListLayout &layout() const { return m_layout; }
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;
    void classBegin() override {}
    void componentComplete() override;
    void attach(state::Container *container);

signals:
    void geometryChanged();
    void viewportChanged();

protected:
    [[nodiscard]] QString keyOf(const ListRow &row) const override { return row.key; }
    [[nodiscard]] QVariant roleData(const ListRow &row, int role) const override;

private:
    void apply(const models::ProxiesListState &state);
    void place();
    void showWindow();
    [[nodiscard]] int shownIndexOf(const QString &name) const;
    [[nodiscard]] QString selectedOf(const models::Group &group) const;

    state::Container *m_container = nullptr;
    std::vector<state::Subscription> m_subs;
    models::ProxiesListState m_state;
    ListLayout m_layout;
    QList<ListRow> m_placed; // headers and rows of the whole list, in order
    std::map<QString, std::unique_ptr<GroupProxiesModel>> m_groupModels;
    double m_itemHeight = 0;
    double m_headerHeight = 0;
    double m_viewportY = 0;
    double m_viewportHeight = 0;
    double m_contentHeight = 0;
    int m_columns = 1;
    int m_revision = 0;
};

/// A window on the cards of one group: the row of cards [first, first + count).
/// A card's change reaches the view as that card's change.
class ProxyRowModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(int first READ first WRITE setFirst NOTIFY windowChanged)
    Q_PROPERTY(int size READ size WRITE setSize NOTIFY windowChanged)

public:
    explicit ProxyRowModel(QObject *parent = nullptr);

    [[nodiscard]] QObject *source() const { return m_source; }
    void setSource(QObject *source);
    [[nodiscard]] int first() const { return m_first; }
    void setFirst(int first);
    [[nodiscard]] int size() const { return m_size; }
    void setSize(int size);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

signals:
    void sourceChanged();
    void windowChanged();

private:
    void sourceDataChanged(const QModelIndex &from, const QModelIndex &to, const QList<int> &roles);
    void connectSource();

    QPointer<QAbstractItemModel> m_source;
    std::vector<QMetaObject::Connection> m_connections;
    int m_first = 0;
    int m_size = 0;
};

} // namespace quorvel::proxies
