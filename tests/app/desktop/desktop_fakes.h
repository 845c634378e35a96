// Recording stand-ins for what the desktop integration drives: the managers'
// commands, the system proxy and the global hot keys.
#pragma once

#include "fake_hot_keys.h"
#include "recording_actions.h"
#include "enum/enum_support.h"
#include "platform/system_proxy.h"

#include <QStringList>

#include <utility>

namespace quorvel::desktop::testing {

using manager::testing::binding;
using manager::testing::FakeHotKeys;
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

} // namespace quorvel::desktop::testing
