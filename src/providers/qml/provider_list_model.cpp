#include "providers/qml/provider_list_model.h"

#include "providers/qml/provider_scope.h"

namespace quorvel::providers::qml {

ProviderListModel::ProviderListModel(QObject *parent)
    : KeyedListModel(parent), m_binding(this, [this] { onChanged(); })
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

void ProviderListModel::setKeyField(const QString &field)
{
    if (field == m_keyField)
        return;
    m_keyField = field;
    emit keyFieldChanged();
    // Other keys make other rows: the list is new as a whole.
    resetItems(keyedRows(m_binding.handle()));
}

QVariant ProviderListModel::get(int row) const
{
    return row >= 0 && row < rowCount() ? itemAt(row).value : QVariant::fromValue(nullptr);
}

QVariant ProviderListModel::roleData(const ProviderListRow &row, int role) const
{
    if (role == ModelDataRole)
        return row.value;
    const int field = role - FirstFieldRole;
    if (field >= 0 && field < m_fields.size())
        return row.value.toMap().value(m_fields[field]);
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

QList<ProviderListRow> ProviderListModel::keyedRows(WatchHandle *h) const
{
    QList<ProviderListRow> rows;
    if (!h || !h->isList())
        return rows;
    const QString field = !m_keyField.isEmpty() ? m_keyField
                          : m_fields.contains(QStringLiteral("id")) ? QStringLiteral("id")
                                                                    : QString();
    const qsizetype n = h->rowCount();
    rows.reserve(n);
    QHash<QString, int> seen;
    seen.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        QVariant value = h->row(i);
        QString key;
        if (!field.isEmpty()) {
            key = value.toMap().value(field).toString();
        } else if (value.metaType() == QMetaType::fromType<QVariantMap>()) {
            const QVariantMap map = value.toMap();
            for (const QString &f : m_fields) {
                key += map.value(f).toString();
                key += QChar(0x1f);
            }
        } else {
            key = value.toString();
        }
        int &occurrence = seen[key];
        if (occurrence > 0)
            key += QChar(0x1e) + QString::number(occurrence);
        ++occurrence;
        rows.append({std::move(key), std::move(value)});
    }
    return rows;
}

void ProviderListModel::onChanged()
{
    WatchHandle *h = m_binding.handle();
    const QStringList fields = h ? h->rowFields() : QStringList{};
    if (fields != m_fields) {
        // Roles are fixed for a view: new ones need a reset.
        m_fields = fields;
        rolesChanged();
        resetItems(keyedRows(h));
    } else {
        setItems(keyedRows(h));
    }
    QString error = m_binding.error();
    if (error.isEmpty() && h && !h->isList())
        error = QStringLiteral("%1 does not hold a list").arg(m_binding.provider);
    if (error != m_error) {
        m_error = error;
        emit errorChanged();
    }
}

} // namespace quorvel::providers::qml

#include "moc_provider_list_model.cpp"
