#include "proxies_models.h"

#include "common/extensions.h"
#include "core/bridge/background_tasks.h"
#include "panel/auth_service.h"
#include "panel/records.h"
#include "providers/derived_state.h"
#include "providers/qml/provider_scope.h"
#include "providers/runtime_providers.h"
#include "providers/settings_providers.h"

namespace quorvel::proxies {

namespace providers = quorvel::providers;

// ---- node metadata ----

NodeMetas::NodeMetas() : m_map(std::make_unique<panel::QuorvelNodeMetaMap>()) {}

NodeMetas &NodeMetas::instance()
{
    static auto *metas = new NodeMetas; // lives as long as the process, like the account service
    return *metas;
}

NodeMetas *NodeMetas::create(QQmlEngine *, QJSEngine *)
{
    auto *metas = &instance();
    QJSEngine::setObjectOwnership(metas, QJSEngine::CppOwnership);
    return metas;
}

const panel::QuorvelNodeMetaMap &NodeMetas::map() const
{
    return *m_map;
}

void NodeMetas::setMap(const panel::QuorvelNodeMetaMap &map)
{
    if (map == *m_map)
        return;
    *m_map = map;
    emit changed();
}

void NodeMetas::attachAccount()
{
    if (m_attached)
        return;
    m_attached = true;
    auto &service = panel::QuorvelAuthService::instance();
    setMap(service.nodeMetaNotifier.value());
    service.nodeMetaNotifier.addListener([this](const panel::QuorvelNodeMetaMap &map) { setMap(map); });
}

// ---- groups ----

ProxyGroupsModel::ProxyGroupsModel(QObject *parent) : KeyedListModel(parent) {}
ProxyGroupsModel::~ProxyGroupsModel() = default;

QString ProxyGroupsModel::nameAt(int row) const
{
    return row >= 0 && row < rowCount() ? itemAt(row).name : QString();
}

QHash<int, QByteArray> ProxyGroupsModel::roleNames() const
{
    return {{NameRole, "name"},         {TypeRole, "groupType"},   {TypeNameRole, "typeName"},
            {IconRole, "icon"},         {TestUrlRole, "testUrl"},  {ProxyCountRole, "proxyCount"}};
}

QVariant ProxyGroupsModel::roleData(const GroupRow &row, int role) const
{
    switch (role) {
    case NameRole:
        return row.name;
    case TypeRole:
        return int(row.type);
    case TypeNameRole: {
        const auto name = models::enumName(row.type);
        return QString::fromLatin1(name.data(), qsizetype(name.size()));
    }
    case IconRole:
        return row.icon;
    case TestUrlRole:
        return row.testUrl.value_or(QString());
    case ProxyCountRole:
        return row.proxyCount;
    default:
        return {};
    }
}

void ProxyGroupsModel::componentComplete()
{
    attach(providers::qml::ProviderScope::containerFor(this, nullptr));
}

void ProxyGroupsModel::attach(state::Container *container)
{
    m_sub.reset();
    m_container = container;
    if (!container)
        return;
    m_sub.emplace(container->listen<models::ProxiesTabState>(
        providers::proxiesTabStateProvider,
        [this](const std::optional<models::ProxiesTabState> &, const models::ProxiesTabState &next) { apply(next); },
        true));
}

void ProxyGroupsModel::apply(const models::ProxiesTabState &state)
{
    QList<GroupRow> rows;
    rows.reserve(state.groups.size());
    for (const auto &g : state.groups)
        rows.append({g.name, g.type, g.icon, g.testUrl, int(g.all.size())});
    setItems(rows);

    const int columns = int(std::max<qint64>(1, state.columns));
    const int cardType = int(state.proxyCardType);
    if (columns != m_columns || cardType != m_cardType) {
        m_columns = columns;
        m_cardType = cardType;
        emit layoutChanged_();
    }
    // The current group when it is shown, else the first shown group.
    int index = state.currentGroupName ? rowOfKey(*state.currentGroupName) : -1;
    if (index < 0 && rowCount() > 0)
        index = 0;
    const QString name = index >= 0 ? itemAt(index).name : QString();
    if (index != m_currentIndex || name != m_currentName) {
        m_currentIndex = index;
        m_currentName = name;
        emit currentChanged();
    }
}

// ---- proxies of one group ----

GroupProxiesModel::GroupProxiesModel(QObject *parent) : KeyedListModel(parent)
{
    m_metas = connect(&NodeMetas::instance(), &NodeMetas::changed, this, [this] { rebuild(); });
}

GroupProxiesModel::~GroupProxiesModel()
{
    disconnect(m_metas);
}

void GroupProxiesModel::setGroupName(const QString &name)
{
    if (name == m_groupName)
        return;
    m_groupName = name;
    emit groupNameChanged();
    if (m_complete)
        subscribe();
}

QStringList GroupProxiesModel::names() const
{
    QStringList out;
    for (const auto &row : items())
        out.append(row.name);
    return out;
}

QHash<int, QByteArray> GroupProxiesModel::roleNames() const
{
    return {{NameRole, "name"},         {TypeRole, "proxyType"}, {DescRole, "desc"},
            {DelayRole, "delay"},       {SelectedRole, "selected"}, {PinnedRole, "pinned"},
            {RateRole, "rate"},         {ChipsRole, "chips"}};
}

QVariant GroupProxiesModel::roleData(const ProxyRow &row, int role) const
{
    switch (role) {
    case NameRole:
        return row.name;
    case TypeRole:
        return row.type;
    case DescRole:
        return row.desc;
    case DelayRole:
        return row.delay ? QVariant(*row.delay) : QVariant::fromValue(nullptr);
    case SelectedRole:
        return row.selected;
    case PinnedRole:
        return row.pinned;
    case RateRole:
        return row.rate;
    case ChipsRole:
        return row.chips;
    default:
        return {};
    }
}

void GroupProxiesModel::componentComplete()
{
    m_complete = true;
    attach(providers::qml::ProviderScope::containerFor(this, nullptr));
}

void GroupProxiesModel::attach(state::Container *container)
{
    m_complete = true;
    m_container = container;
    subscribe();
}

void GroupProxiesModel::subscribe()
{
    m_subs.clear();
    if (!m_container)
        return;
    auto &c = *m_container;
    const auto again = [this](const auto &, const auto &) { rebuild(); };
    // Only this group's shown proxies matter: another group's change, a tab
    // switch or the sort of another group leave this model untouched.
    m_subs.push_back(c.listen<models::ProxiesTabState>(
        providers::proxiesTabStateProvider,
        [this](const std::optional<models::ProxiesTabState> &, const models::ProxiesTabState &next) {
            const auto group = models::GroupsExt::getGroup(next.groups, m_groupName);
            const models::Group shown = group.value_or(models::Group{});
            if (shown == m_group)
                return;
            m_group = shown;
            emit groupChanged();
            rebuild();
        },
        false));
    m_subs.push_back(c.listen<QList<models::Group>>(providers::groupsProvider, again, false));
    m_subs.push_back(c.listen<models::StringMap>(providers::selectedMapProvider, again, false));
    m_subs.push_back(c.listen<std::optional<QString>>(providers::selectedProxyNameProvider(m_groupName), again, false));
    m_subs.push_back(c.listen<std::optional<QString>>(providers::proxyNameProvider(m_groupName), again, false));
    m_subs.push_back(c.listen<models::AppSettingProps>(providers::appSettingProvider, again, false));
    m_subs.push_back(c.listen<models::DelayMap>(
        providers::delayDataSourceProvider, [this](const auto &, const auto &) { refreshDelays(); }, false));
    m_group = models::GroupsExt::getGroup(c.read(providers::proxiesTabStateProvider).groups, m_groupName)
                  .value_or(models::Group{});
    emit groupChanged();
    rebuild();
}

void GroupProxiesModel::rebuild()
{
    if (!m_container)
        return;
    ++m_fullRebuilds;
    auto &c = *m_container;
    const auto &groups = c.read(providers::groupsProvider);
    const auto selectedMap = c.read(providers::selectedMapProvider);
    const QString defaultUrl = c.read(providers::appSettingProvider).testUrl;
    const auto selected = c.read(providers::selectedProxyNameProvider(m_groupName));
    const auto pinned = c.read(providers::proxyNameProvider(m_groupName));
    const bool computed = models::GroupTypeExtension::isComputedSelected(m_group.type);
    const QString groupUrl = common::StringNullExt::takeFirstValid(m_group.testUrl, {defaultUrl});
    const auto &metas = NodeMetas::instance().map();

    QList<ProxyRow> rows;
    rows.reserve(m_group.all.size());
    for (const auto &proxy : m_group.all) {
        ProxyRow row;
        row.name = proxy.name;
        row.type = proxy.type;
        const auto state = core::computeRealSelectedProxyState(proxy.name, groups, selectedMap);
        row.resolvedName = state.proxyName;
        row.url = common::StringNullExt::takeFirstValid(state.testUrl, {groupUrl});
        const bool nested = models::GroupsExt::getGroup(groups, proxy.name).has_value();
        row.desc = nested ? proxy.type + QLatin1Char('(')
                                + (state.proxyName.isEmpty() ? QStringLiteral("*") : state.proxyName) + QLatin1Char(')')
                          : proxy.type;
        row.selected = selected && *selected == proxy.name;
        row.pinned = computed && pinned && *pinned == proxy.name;
        const ProxyMeta meta = proxyMeta(metas, proxy.name);
        row.rate = meta.rate.value_or(QString());
        for (const auto &chip : shownChips(meta.chips))
            row.chips.append(QVariantMap{{QStringLiteral("label"), chip.label},
                                         {QStringLiteral("type"), int(chip.type)},
                                         {QStringLiteral("color"), chipColor(chip.type)}});
        rows.append(std::move(row));
    }
    publish(std::move(rows));
}

void GroupProxiesModel::refreshDelays()
{
    // Only the delays are looked up again, and only a row whose delay changed
    // is replaced: one result is one dataChanged of one row's delay.
    if (!m_container)
        return;
    const auto &delays = m_container->read(providers::delayDataSourceProvider);
    for (int row = 0; row < rowCount(); ++row) {
        const ProxyRow &current = itemAt(row);
        std::optional<qint64> value;
        if (const auto *byName = delays.find(current.url)) {
            if (const auto *v = byName->find(current.resolvedName))
                value = *v;
        }
        if (value == current.delay)
            continue;
        ProxyRow next = current;
        next.delay = value;
        updateItem(next);
    }
}

void GroupProxiesModel::publish(QList<ProxyRow> rows)
{
    if (m_container) {
        const auto &delays = m_container->read(providers::delayDataSourceProvider);
        for (auto &row : rows) {
            std::optional<qint64> value;
            if (const auto *byName = delays.find(row.url)) {
                if (const auto *v = byName->find(row.resolvedName))
                    value = *v;
            }
            row.delay = value;
        }
    }
    int index = -1;
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].selected) {
            index = i;
            break;
        }
    }
    setItems(rows);
    if (index != m_selectedIndex) {
        m_selectedIndex = index;
        emit selectionChanged();
    }
}

} // namespace quorvel::proxies

#include "moc_proxies_models.cpp"
