#include "common/permissions.h"

#include "common/common_print.h"
#include "common/debouncer.h"

namespace quorvel::common {

Permissions::Permissions(TimerSource &timers, Hooks hooks)
    : m_timers(timers)
    , m_hooks(std::move(hooks))
{
}

QCoro::Task<> Permissions::checkBatteryOptimizationDisable()
{
    try {
        const bool disabled = co_await retry<bool>(
            []() -> QCoro::Task<bool> { co_return false; }, [](const bool &) { return false; }, m_timers,
            std::chrono::milliseconds(500), 1);
        if (m_hooks.setBatteryOptimizationDisabled)
            m_hooks.setBatteryOptimizationDisabled(disabled);
    } catch (const std::exception &error) {
        commonPrint().log(QStringLiteral("battery optimisation check failed: %1").arg(QString::fromUtf8(error.what())),
                          models::LogLevel::warning);
    }
    if (m_hooks.setBatteryOptimizationLoading)
        m_hooks.setBatteryOptimizationLoading(false);
}

QCoro::Task<> Permissions::requestBatteryOptimizationOnConnect()
{
    co_return;
}

} // namespace quorvel::common
