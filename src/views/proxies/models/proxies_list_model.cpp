#include "proxies_list_model.h"

#include "proxies_models.h"

#include "actions/proxies_action.h"
#include "models/runtime.h"
#include "providers/derived_state.h"
#include "providers/qml/provider_scope.h"
#include "providers/runtime_providers.h"

#include <QJSEngine>

#include <algorithm>

namespace quorvel::proxies {

namespace pr = quorvel::providers;

namespace {
// Rows this far beyond either edge of the viewport are made ahead, so a
// scroll of a few lines finds its cards ready.
constexpr double kListCache = 320;
// Until the view tells its height, the window covers this much.
constexpr double kFirstViewport = 800;
constexpr double kListPadding = 16;

QString groupTypeText(models::GroupType type)
{
    const auto name = models::enumName(type);
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}
} // namespace

ProxiesListModel::ProxiesListModel(QObject *parent) : KeyedListModel(parent) {}

ProxiesListModel::~ProxiesListModel()
{
    m_subs.clear();
}

void ProxiesListModel::setItemHeight(double height)
{
    if (height == m_itemHeight)
        return;
    m_itemHeight = height;
    place();
}

void ProxiesListModel::setHeaderHeight(double height)
{
    if (height == m_headerHeight)
        return;
    m_headerHeight = height;
    place();
}

void ProxiesListModel::setViewportY(double y)
{
    if (y == m_viewportY)
        return;
    m_viewportY = y;
    emit viewportChanged();
    showWindow();
}

void ProxiesListModel::setViewportHeight(double height)
{
    if (height == m_viewportHeight)
        return;
    m_viewportHeight = height;
    emit viewportChanged();
    showWindow();
}

QHash<int, QByteArray> ProxiesListModel::roleNames() const
{
    return {{KindRole, "kind"},         {GroupNameRole, "groupName"},       {GroupTypeRole, "groupType"},
            {TypeNameRole, "typeName"}, {IconRole, "icon"},                 {TestUrlRole, "testUrl"},
            {UnfoldedRole, "unfolded"}, {SelectedNameRole, "selectedName"}, {YRole, "itemY"},
            {HeightRole, "itemHeight"}, {FirstProxyRole, "firstProxy"}};
}

QVariant ProxiesListModel::roleData(const ListRow &row, int role) const
{
    switch (role) {
    case KindRole:
        return int(row.kind);
    case GroupNameRole:
        return row.groupName;
    case GroupTypeRole:
        return int(row.groupType);
    case TypeNameRole:
        return groupTypeText(row.groupType);
    case IconRole:
        return row.icon;
    case TestUrlRole:
        return row.testUrl;
    case UnfoldedRole:
        return row.unfolded;
    case SelectedNameRole:
        return row.selectedName;
    case YRole:
        return row.y;
    case HeightRole:
        return row.height;
    case FirstProxyRole:
        return row.firstProxy;
    default:
        return {};
    }
}

void ProxiesListModel::componentComplete()
{
    attach(providers::qml::ProviderScope::containerFor(this, nullptr));
}

void ProxiesListModel::attach(state::Container *container)
{
    m_subs.clear();
    m_container = container;
    if (!container)
        return;
    m_subs.push_back(container->listen<models::ProxiesListState>(
        pr::proxiesListStateProvider,
        [this](const std::optional<models::ProxiesListState> &, const models::ProxiesListState &next) { apply(next); },
        true));
    // A new selection (stored, or the core's current proxy) changes the headers' texts only.
    const auto selections = [this](const auto &, const auto &) {
        for (auto &row : m_placed) {
            if (row.kind == ListItemKind::header)
                row.selectedName = selectedOf(m_state.groups[row.group]);
        }
        showWindow();
        ++m_revision; // the pinned header reads the selection too
        emit geometryChanged();
    };
    m_subs.push_back(container->listen<models::StringMap>(pr::selectedMapProvider, selections, false));
    m_subs.push_back(container->listen<QList<models::Group>>(pr::groupsProvider, selections, false));
}

void ProxiesListModel::apply(const models::ProxiesListState &state)
{
    m_state = state;
    m_columns = int(std::max<qint64>(1, state.columns));
    // The cards of a group that folded or went away are no longer needed.
    for (auto it = m_groupModels.begin(); it != m_groupModels.end();) {
        // Their rows leave the view first; the model goes at the next turn.
        if (shownIndexOf(it->first) < 0 || !m_state.currentUnfoldSet.contains(it->first)) {
            it->second.release()->deleteLater();
            it = m_groupModels.erase(it);
        }
        else
            ++it;
    }
    place();
}

QString ProxiesListModel::selectedOf(const models::Group &group) const
{
    // The shown groups carry no current proxy: the core's groups tell it.
    if (!m_container)
        return {};
    const auto raw = models::GroupsExt::getGroup(m_container->read(pr::groupsProvider), group.name);
    if (!raw)
        return {};
    const auto stored = m_container->read(pr::selectedMapProvider).value(group.name);
    return models::GroupExt::getCurrentSelectedName(*raw, stored.value_or(QString())).trimmed();
}

void ProxiesListModel::place()
{
    QList<int> sizes;
    QList<bool> unfolded;
    sizes.reserve(m_state.groups.size());
    unfolded.reserve(m_state.groups.size());
    for (const auto &g : m_state.groups) {
        sizes.append(int(g.all.size()));
        unfolded.append(m_state.currentUnfoldSet.contains(g.name));
    }
    m_layout = buildListLayout(sizes, unfolded, m_columns, m_itemHeight, m_headerHeight);

    m_placed.clear();
    double y = 0;
    QList<QString> selected(m_state.groups.size());
    for (int i = 0; i < m_state.groups.size(); ++i)
        selected[i] = selectedOf(m_state.groups[i]);
    for (int i = 0; i < m_layout.items.size(); ++i) {
        const ListItem &item = m_layout.items[i];
        const double height = m_layout.heights[i];
        if (item.kind != ListItemKind::spacer) {
            const models::Group &g = m_state.groups[item.group];
            ListRow row;
            row.kind = item.kind;
            row.group = item.group;
            row.groupName = g.name;
            row.groupType = g.type;
            row.icon = g.icon;
            row.testUrl = g.testUrl.value_or(QString());
            row.unfolded = unfolded[item.group];
            row.y = y;
            row.height = height;
            row.firstProxy = item.firstProxy;
            if (item.kind == ListItemKind::header) {
                row.key = QStringLiteral("h\u001f") + g.name;
                row.selectedName = selected[item.group];
            } else {
                row.key = QStringLiteral("r\u001f") + g.name + QChar(0x1f) + QString::number(item.firstProxy);
            }
            m_placed.append(std::move(row));
        }
        y += height;
    }
    m_contentHeight = y;
    ++m_revision;
    showWindow();
    emit geometryChanged();
}

void ProxiesListModel::showWindow()
{
    const double viewport = m_viewportHeight > 0 ? m_viewportHeight : kFirstViewport;
    // The content starts below the list's top padding.
    const double from = m_viewportY - kListPadding - kListCache;
    const double to = m_viewportY - kListPadding + viewport + kListCache;
    const auto begin = std::partition_point(m_placed.cbegin(), m_placed.cend(),
                                            [from](const ListRow &row) { return row.y + row.height <= from; });
    QList<ListRow> shown;
    for (auto it = begin; it != m_placed.cend() && it->y < to; ++it)
        shown.append(*it);
    setItems(shown);
}

int ProxiesListModel::shownIndexOf(const QString &name) const
{
    for (int i = 0; i < m_state.groups.size(); ++i) {
        if (m_state.groups[i].name == name)
            return i;
    }
    return -1;
}

QVariantMap ProxiesListModel::headerState(double x) const
{
    const HeaderSelectorState state = headerSelectorState(m_layout.headerOffsets, x, m_headerHeight);
    return {{QStringLiteral("offset"), state.offset}, {QStringLiteral("currentIndex"), state.currentIndex}};
}

QVariantMap ProxiesListModel::groupAt(int index) const
{
    if (index < 0 || index >= m_state.groups.size())
        return {};
    const models::Group &g = m_state.groups[index];
    return {{QStringLiteral("groupName"), g.name},
            {QStringLiteral("groupType"), int(g.type)},
            {QStringLiteral("typeName"), groupTypeText(g.type)},
            {QStringLiteral("icon"), g.icon},
            {QStringLiteral("testUrl"), g.testUrl.value_or(QString())},
            {QStringLiteral("unfolded"), m_state.currentUnfoldSet.contains(g.name)},
            {QStringLiteral("selectedName"), selectedOf(g)}};
}

double ProxiesListModel::maxExtent() const
{
    const double viewport = m_viewportHeight > 0 ? m_viewportHeight : 0;
    return std::max(0.0, m_contentHeight + 2 * kListPadding - viewport);
}

double ProxiesListModel::groupOffset(const QString &name) const
{
    if (maxExtent() <= 0 || m_layout.headerOffsets.isEmpty())
        return 0;
    const int index = shownIndexOf(name);
    return m_layout.headerOffsets[std::max(index, 0)];
}

double ProxiesListModel::foldScrollTarget(const QString &name) const
{
    const double start = groupOffset(name);
    const auto target = scrollToMakeVisible(m_viewportHeight, start + m_headerHeight, m_viewportY, start);
    if (!target)
        return -1;
    return std::clamp(*target, 0.0, maxExtent());
}

double ProxiesListModel::locateTarget(const QString &name) const
{
    const double x = groupOffset(name);
    const int group = shownIndexOf(name);
    int selectedIndex = -1;
    if (group >= 0) {
        const models::Group &g = m_state.groups[group];
        const QString selected = selectedOf(g);
        for (int i = 0; i < g.all.size(); ++i) {
            if (g.all[i].name == selected) {
                selectedIndex = i;
                break;
            }
        }
    }
    const double offset = scrollToSelectedOffset(selectedIndex, m_columns, int(m_itemHeight));
    return std::clamp(x + 8 + offset, 0.0, maxExtent());
}

void ProxiesListModel::toggle(const QString &name)
{
    if (!m_container)
        return;
    models::StringSet set = m_state.currentUnfoldSet;
    if (!set.remove(name))
        set.insert(name);
    m_container->notifier(actions::proxiesActionProvider)->updateCurrentUnfoldSet(set);
}

QObject *ProxiesListModel::groupModel(const QString &name)
{
    if (const auto it = m_groupModels.find(name); it != m_groupModels.end())
        return it->second.get();
    if (!m_container || shownIndexOf(name) < 0)
        return nullptr;
    auto model = std::make_unique<GroupProxiesModel>();
    QJSEngine::setObjectOwnership(model.get(), QJSEngine::CppOwnership);
    model->setGroupName(name);
    model->attach(m_container);
    auto *raw = model.get();
    m_groupModels.emplace(name, std::move(model));
    return raw;
}

QStringList ProxiesListModel::proxyNames(const QString &name) const
{
    QStringList out;
    const int group = shownIndexOf(name);
    if (group < 0)
        return out;
    for (const auto &proxy : m_state.groups[group].all)
        out.append(proxy.name);
    return out;
}

// ---- one row of cards ----

ProxyRowModel::ProxyRowModel(QObject *parent) : QAbstractListModel(parent) {}

void ProxyRowModel::setSource(QObject *source)
{
    auto *model = qobject_cast<QAbstractItemModel *>(source);
    if (model == m_source)
        return;
    beginResetModel();
    for (const auto &c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_source = model;
    connectSource();
    endResetModel();
    emit sourceChanged();
}

void ProxyRowModel::connectSource()
{
    if (!m_source)
        return;
    auto *s = m_source.data();
    const auto begin = [this] { beginResetModel(); };
    const auto end = [this] { endResetModel(); };
    // Rows that come, go or move shift the window: the row is shown again.
    m_connections = {
        connect(s, &QAbstractItemModel::dataChanged, this, &ProxyRowModel::sourceDataChanged),
        connect(s, &QAbstractItemModel::rowsAboutToBeInserted, this, begin),
        connect(s, &QAbstractItemModel::rowsInserted, this, end),
        connect(s, &QAbstractItemModel::rowsAboutToBeRemoved, this, begin),
        connect(s, &QAbstractItemModel::rowsRemoved, this, end),
        connect(s, &QAbstractItemModel::rowsAboutToBeMoved, this, begin),
        connect(s, &QAbstractItemModel::rowsMoved, this, end),
        connect(s, &QAbstractItemModel::modelAboutToBeReset, this, begin),
        connect(s, &QAbstractItemModel::modelReset, this, end),
        connect(s, &QAbstractItemModel::layoutAboutToBeChanged, this, begin),
        connect(s, &QAbstractItemModel::layoutChanged, this, end),
        connect(s, &QObject::destroyed, this, [this] {
            beginResetModel();
            m_connections.clear();
            endResetModel();
        }),
    };
}

void ProxyRowModel::setFirst(int first)
{
    if (first == m_first)
        return;
    beginResetModel();
    m_first = first;
    endResetModel();
    emit windowChanged();
}

void ProxyRowModel::setSize(int size)
{
    if (size == m_size)
        return;
    beginResetModel();
    m_size = size;
    endResetModel();
    emit windowChanged();
}

int ProxyRowModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_source)
        return 0;
    return std::clamp(m_source->rowCount() - m_first, 0, std::max(m_size, 0));
}

QVariant ProxyRowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_source || index.row() >= rowCount())
        return {};
    return m_source->index(m_first + index.row(), 0).data(role);
}

QHash<int, QByteArray> ProxyRowModel::roleNames() const
{
    // The views read the names once, maybe before the source is set.
    static const QHash<int, QByteArray> names = GroupProxiesModel().roleNames();
    return names;
}

void ProxyRowModel::sourceDataChanged(const QModelIndex &from, const QModelIndex &to, const QList<int> &roles)
{
    const int count = rowCount();
    const int top = std::max(from.row() - m_first, 0);
    const int bottom = std::min(to.row() - m_first, count - 1);
    if (top > bottom)
        return;
    emit dataChanged(index(top), index(bottom), roles);
}

} // namespace quorvel::proxies

#include "moc_proxies_list_model.cpp"
