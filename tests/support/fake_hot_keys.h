// Global hot keys that only record what is registered, and a key press that
// fires the registered ids, for the tests of the hot-key manager and of the
// desktop glue.
#pragma once

#include "models/config.h"
#include "platform/global_hot_keys.h"

#include <QList>
#include <QSet>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>

namespace quorvel::manager::testing {

class FakeHotKeys final : public platform::GlobalHotKeys
{
public:
    struct Registration
    {
        QString id;
        std::uint32_t usage;
        QSet<models::KeyboardModifier> modifiers;
    };
    QList<Registration> registered;
    int unregisterAllCalls = 0;
    /// A key another program holds: registering it fails with a conflict.
    std::optional<std::uint32_t> refuseUsage;

    bool supported() const override { return true; }
    std::optional<platform::HotKeyError> registerHotKey(const QString &id, std::uint32_t usage,
                                                        const QSet<models::KeyboardModifier> &modifiers) override
    {
        if (usage == refuseUsage)
            return platform::HotKeyError::conflict;
        registered.append({id, usage, modifiers});
        return std::nullopt;
    }
    void unregisterHotKey(const QString &id) override
    {
        registered.removeIf([&id](const Registration &r) { return r.id == id; });
    }
    void unregisterAll() override
    {
        ++unregisterAllCalls;
        registered.clear();
    }
    void press(std::uint32_t usage)
    {
        for (const auto &r : std::as_const(registered))
            if (r.usage == usage)
                Q_EMIT activated(r.id);
    }
};

/// A binding of `action` to `key` with `modifiers`.
inline models::HotKeyAction binding(models::HotAction action, std::optional<qint64> key,
                                    std::initializer_list<models::KeyboardModifier> modifiers)
{
    models::HotKeyAction b;
    b.action = action;
    b.key = key;
    for (auto m : modifiers)
        b.modifiers.insert(m);
    return b;
}

} // namespace quorvel::manager::testing
