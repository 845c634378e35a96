// Keeps the system-wide hot keys registered as the settings list them and
// runs a binding's action when its key is pressed.
#pragma once

#include "manager/manager_actions.h"
#include "models/config.h"
#include "platform/global_hot_keys.h"
#include "providers/state/container.h"

#include <QHash>
#include <QObject>

namespace quorvel::manager {

class HotKeyManager : public QObject
{
    Q_OBJECT
public:
    HotKeyManager(state::Container &container, platform::GlobalHotKeys &hotKeys, ManagerActions &actions,
                  QObject *parent = nullptr);

    /// Unregisters every hot key of the client, then registers each binding
    /// that has a key and at least one modifier under a new id. A refused
    /// binding is logged; the others are registered all the same. Returns the
    /// refusals.
    QList<platform::HotKeyError> updateHotKeys(const QList<models::HotKeyAction> &list);

    /// Runs what a binding does.
    void handleHotKeyAction(models::HotAction action);

private:
    state::Container &m_container;
    platform::GlobalHotKeys &m_hotKeys;
    ManagerActions &m_actions;
    QHash<QString, models::HotAction> m_bindings;
    state::Subscription m_subscription;
};

} // namespace quorvel::manager
