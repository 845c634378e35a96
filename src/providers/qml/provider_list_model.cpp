#include "providers/qml/provider_list_model.h"

#include "providers/qml/provider_scope.h"

namespace quorvel::providers::qml {

ProviderListModel::ProviderListModel(QObject *parent)
    : QAbstractListModel(parent), m_binding(this, [this] { onChanged(); })
{
}

ProviderListModel::~ProviderListModel() = default;

void ProviderListModel::setProvider(const QString &provider)
{
    if (provider == m_binding.provider)
        return;
    m_binding.provider = provider;
    emit providerChanged();
    m_binding.subscribe();
}

void ProviderListModel::setArg(const QVariant &arg)
{
    if (arg == m_binding.arg && arg.metaType() == m_binding.arg.metaType())
        return;
    m_binding.arg = arg;
    emit argChanged();
    m_binding.subscribe();
}

void ProviderListModel::setScope(ProviderScope *scope)
{
    if (scope == m_binding.scope())
        return;
    m_binding.setScope(scope);
    emit scopeChanged();
}

QVariant ProviderListModel::get(int row) const
{
    WatchHandle *h = m_binding.handle();
    return h && row >= 0 && row < m_count ? h->row(row) : QVariant::fromValue(nullptr);
}

int ProviderListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_count;
}

QVariant ProviderListModel::data(const QModelIndex &index, int role) const
{
    WatchHandle *h = m_binding.handle();
    if (!h || !index.isValid() || index.row() >= m_count)
        return {};
    const QVariant row = h->row(index.row());
    if (role == ModelDataRole)
        return row;
    const int field = role - FirstFieldRole;
    if (field >= 0 && field < m_fields.size())
        return row.toMap().value(m_fields[field]);
    return {};
}

QHash<int, QByteArray> ProviderListModel::roleNames() const
{
    QHash<int, QByteArray> roles{{ModelDataRole, "modelData"}};
    for (int i = 0; i < m_fields.size(); ++i)
        roles.insert(FirstFieldRole + i, m_fields[i].toUtf8());
    return roles;
}

void ProviderListModel::componentComplete()
{
    m_binding.complete();
}

void ProviderListModel::onChanged()
{
    // One reset per change: the list is a new value, not an edit of the old one.
    beginResetModel();
    const int before = m_count;
    WatchHandle *h = m_binding.handle();
    m_count = h && h->isList() ? int(h->rowCount()) : 0;
    m_fields = h ? h->rowFields() : QStringList{};
    endResetModel();
    if (before != m_count)
        emit countChanged();
    QString error = m_binding.error();
    if (error.isEmpty() && h && !h->isList())
        error = QStringLiteral("%1 does not hold a list").arg(m_binding.provider);
    if (error != m_error) {
        m_error = error;
        emit errorChanged();
    }
}

} // namespace quorvel::providers::qml
