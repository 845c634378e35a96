#include "views/overrides/override_state.h"

#include "providers/database_lists.h"
#include "providers/derived_state.h"
#include "providers/qml/provider_scope.h"

namespace quorvel::overrides {

namespace pv = quorvel::providers;

OverrideState::OverrideState(QObject *parent) : QObject(parent) {}
OverrideState::~OverrideState() = default;

void OverrideState::setProfileId(const QString &id)
{
    bool ok = false;
    const qint64 value = id.toLongLong(&ok);
    const std::optional<qint64> next = ok ? std::optional<qint64>(value) : std::nullopt;
    if (next == m_profileId)
        return;
    m_profileId = next;
    emit profileIdChanged();
    if (m_complete)
        subscribe();
}

void OverrideState::componentComplete()
{
    attach(pv::qml::ProviderScope::containerFor(this, nullptr));
}

void OverrideState::attach(state::Container *container)
{
    m_complete = true;
    m_container = container;
    subscribe();
}

void OverrideState::subscribe()
{
    m_subs.clear();
    if (m_container && m_profileId) {
        const auto again = [this](const auto &, const auto &) { refresh(); };
        m_subs.push_back(m_container->listen<models::OverwriteType>(pv::overwriteTypeProvider(m_profileId), again, false));
        m_subs.push_back(
            m_container->listen<std::optional<models::Profile>>(pv::profileProvider(m_profileId), again, false));
        // Held, not read: the configuration stays loaded for the custom pages.
        m_subs.push_back(m_container->listen<state::AsyncValue<models::ClashConfig>>(
            pv::clashConfigProvider(*m_profileId), [](const auto &, const auto &) {}, false));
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
