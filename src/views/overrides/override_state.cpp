#include "views/overrides/override_state.h"

#include "providers/database_lists.h"
#include "providers/derived_state.h"

namespace quorvel::overrides {

namespace pv = quorvel::providers;

OverrideState::OverrideState(QObject *parent) : ProfileScoped(parent) {}
OverrideState::~OverrideState() = default;

void OverrideState::subscribe()
{
    m_subs.clear();
    if (m_container && m_profileId) {
        const auto again = [this] { refresh(); };
        follow<models::OverwriteType>(pv::overwriteTypeProvider(m_profileId), again);
        follow<std::optional<models::Profile>>(pv::profileProvider(m_profileId), again);
        // Held, not read: the configuration stays loaded for the custom pages.
        follow<state::AsyncValue<models::ClashConfig>>(pv::clashConfigProvider(*m_profileId), [] {});
    }
    refresh();
}

void OverrideState::refresh()
{
    int type = 0;
    bool exists = false;
    if (m_container && m_profileId) {
        type = int(m_container->read(pv::overwriteTypeProvider(m_profileId)));
        exists = m_container->read(pv::profileProvider(m_profileId)).has_value();
    }
    if (type == m_type && exists == m_exists)
        return;
    m_type = type;
    m_exists = exists;
    emit changed();
}

void OverrideState::setOverwriteType(int type)
{
    if (!m_container || !m_profileId || type < 0 || type > 2)
        return;
    const auto mode = models::OverwriteType(type);
    m_container->notifier(pv::profilesProvider)->updateProfile(*m_profileId, [mode](const models::Profile &p) {
        models::Profile next = p;
        next.overwriteType = mode;
        return next;
    });
}

} // namespace quorvel::overrides

#include "moc_override_state.cpp"
