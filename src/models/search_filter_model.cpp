#include "models/search_filter_model.h"

namespace quorvel::models {

SearchFilterModel::SearchFilterModel(QObject *parent) : QSortFilterProxyModel(parent)
{
    setDynamicSortFilter(true);
    setSortCaseSensitivity(Qt::CaseInsensitive);
    // Role names mean nothing until the source has roles; they can change with a reset.
    connect(this, &QAbstractItemModel::modelReset, this, [this] {
        resolveRoles();
        applySort();
    });
    const auto counted = [this] {
        if (rowCount() != m_lastCount) {
            m_lastCount = rowCount();
            emit countChanged();
        }
    };
    connect(this, &QAbstractItemModel::rowsInserted, this, counted);
    connect(this, &QAbstractItemModel::rowsRemoved, this, counted);
    connect(this, &QAbstractItemModel::modelReset, this, counted);
    connect(this, &QAbstractItemModel::layoutChanged, this, counted);
}

void SearchFilterModel::setSource(QAbstractItemModel *source)
{
    if (source == sourceModel())
        return;
    setSourceModel(source);
    resolveRoles();
    applySort();
    emit sourceChanged();
}

void SearchFilterModel::setSearchText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    invalidateRowsFilter();
    emit searchTextChanged();
}

void SearchFilterModel::setSearchRoles(const QStringList &roles)
{
    if (roles == m_roleNames)
        return;
    m_roleNames = roles;
    resolveRoles();
    invalidateRowsFilter();
    emit searchRolesChanged();
}

void SearchFilterModel::setSortRoleName(const QString &role)
{
    if (role == m_sortRoleName)
        return;
    m_sortRoleName = role;
    applySort();
    emit sortRoleNameChanged();
}

void SearchFilterModel::setSortOrder(Qt::SortOrder order)
{
    if (order == sortOrder())
        return;
    QSortFilterProxyModel::sort(sortColumn(), order);
    applySort();
    emit sortOrderChanged();
}

int SearchFilterModel::sourceRow(int row) const
{
    const QModelIndex at = mapToSource(index(row, 0));
    return at.isValid() ? at.row() : -1;
}

bool SearchFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (m_text.isEmpty())
        return true;
    const QModelIndex at = sourceModel()->index(sourceRow, 0, sourceParent);
    for (int role : m_roles) {
        if (at.data(role).toString().contains(m_text, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void SearchFilterModel::resolveRoles()
{
    m_roles.clear();
    if (!sourceModel())
        return;
    const QHash<int, QByteArray> names = sourceModel()->roleNames();
    if (m_roleNames.isEmpty()) {
        m_roles = names.keys();
        std::sort(m_roles.begin(), m_roles.end());
        return;
    }
    for (const QString &name : m_roleNames) {
        const int role = names.key(name.toUtf8(), -1);
        if (role >= 0)
            m_roles.append(role);
    }
}

void SearchFilterModel::applySort()
{
    const int role = sourceModel() && !m_sortRoleName.isEmpty()
                         ? sourceModel()->roleNames().key(m_sortRoleName.toUtf8(), -1)
                         : -1;
    if (role < 0) {
        // Column -1 keeps the source's order.
        if (sortColumn() != -1)
            QSortFilterProxyModel::sort(-1, sortOrder());
        return;
    }
    setSortRole(role);
    QSortFilterProxyModel::sort(0, sortOrder());
}

} // namespace quorvel::models

#include "moc_search_filter_model.cpp"
