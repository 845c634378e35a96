#include "models/keyed_list_model.h"

namespace quorvel::models {

const QList<int> &KeyedListModelBase::comparedRoles() const
{
    if (!m_rolesKnown) {
        m_roles = roleNames().keys();
        std::sort(m_roles.begin(), m_roles.end());
        m_rolesKnown = true;
    }
    return m_roles;
}

void KeyedListModelBase::emitCountIf(int before)
{
    if (rowCount() != before)
        emit countChanged();
}

} // namespace quorvel::models

#include "moc_keyed_list_model.cpp"
