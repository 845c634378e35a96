// Recording stand-ins for what the desktop integration drives: the managers'
// commands, the system proxy and the global hot keys.
#pragma once

#include "../manager/recording_actions.h"
#include "enum/enum_support.h"
#include "platform/global_hot_keys.h"
#include "platform/system_proxy.h"

#include <QSet>
#include <QStringList>

#include <utility>

namespace quorvel::desktop::testing {

using manager::testing::RecordingActions;

/// Answers every call at once with `answer`.
class RecordingProxyPlatform final : public platform::ProxyPlatform
{
public:
    QStringList calls;
    std::optional<bool> answer = true;

    QCoro::Task<std::optional<bool>> startProxy(int port, QStringList bypass) override
    {
        calls << QStringLiteral("start %1 %2").arg(port).arg(bypass.join(','));
        auto copy = answer;
        co_return copy;
    }
    QCoro::Task<std::optional<bool>> stopProxy() override
    {
        calls << "stop";
        auto copy = answer;
        co_return copy;
    }
    QCoro::Task<std::optional<platform::WindowsProxySettings>> readSettings() override { co_return std::nullopt; }
};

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

    bool supported() const override { return true; }
    std::optional<platform::HotKeyError> registerHotKey(const QString &id, std::uint32_t usage,
                                                        const QSet<models::KeyboardModifier> &modifiers) override
    {
        registered.append({id, usage, modifiers});
        return std::nullopt;
    }
    void unregisterHotKey(const QString &id) override
    {
        registered.removeIf([&id](const Registration &r) { return r.id == id; });
    }
    void unregisterAll() override { registered.clear(); }
    void press(std::uint32_t usage)
    {
        for (const auto &r : std::as_const(registered))
            if (r.usage == usage)
                Q_EMIT activated(r.id);
    }
};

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

} // namespace quorvel::desktop::testing
