#include "manager/hot_key_manager.h"

#include "common/common_print.h"
#include "providers/settings_providers.h"

#include <QUuid>

namespace quorvel::manager {

HotKeyManager::HotKeyManager(state::Container &container, platform::GlobalHotKeys &hotKeys, ManagerActions &actions,
                             QObject *parent)
    : QObject(parent)
    , m_container(container)
    , m_hotKeys(hotKeys)
    , m_actions(actions)
{
    connect(&m_hotKeys, &platform::GlobalHotKeys::activated, this, [this](const QString &id) {
        if (const auto it = m_bindings.constFind(id); it != m_bindings.constEnd())
            handleHotKeyAction(*it);
    });
    m_subscription = m_container.listen<QList<models::HotKeyAction>>(
        providers::hotKeyActionsProvider,
        [this](const std::optional<QList<models::HotKeyAction>> &previous, const QList<models::HotKeyAction> &next) {
            if (!previous || *previous != next)
                updateHotKeys(next);
        },
        /*fireImmediately=*/true);
}

QList<platform::HotKeyError> HotKeyManager::updateHotKeys(const QList<models::HotKeyAction> &list)
{
    m_hotKeys.unregisterAll();
    m_bindings.clear();
    QList<platform::HotKeyError> refused;
    for (const auto &binding : list) {
        if (!binding.key || binding.modifiers.isEmpty())
            continue;
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        QSet<models::KeyboardModifier> modifiers;
        for (const auto modifier : binding.modifiers)
            modifiers.insert(modifier);
        if (const auto error =
                m_hotKeys.registerHotKey(id, static_cast<std::uint32_t>(*binding.key), modifiers)) {
            common::commonPrint().log(QStringLiteral("hot key %1: %2")
                                          .arg(models::enumNameQ(binding.action), platform::hotKeyErrorText(*error)),
                                      models::LogLevel::warning);
            refused.append(*error);
            continue;
        }
        m_bindings.insert(id, binding.action);
    }
    return refused;
}

void HotKeyManager::handleHotKeyAction(models::HotAction action)
{
    switch (action) {
    case models::HotAction::start:
        m_actions.updateStart();
        break;
    case models::HotAction::view:
        m_actions.updateVisible();
        break;
    case models::HotAction::mode:
        m_actions.updateMode();
        break;
    case models::HotAction::proxy:
        m_actions.updateSystemProxy();
        break;
    case models::HotAction::tun:
        m_actions.updateTun();
        break;
    }
}

} // namespace quorvel::manager

#include "moc_hot_key_manager.cpp"
