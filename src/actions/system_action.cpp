#include "actions/system_action.h"
#include "actions/action_log.h"

#include "actions/store_action.h"

#include "common/common_print.h"
#include "common/completion.h"
#include "common/extensions.h"
#include "providers/derived_state.h"
#include "providers/runtime_providers.h"
#include "providers/settings_providers.h"
#include "providers/view_providers.h"

namespace quorvel::actions {

QCoro::Task<> SystemAction::updateTray()
{
    if (!platform().hasTray())
        co_return;
    platform().updateTray(container().read(providers::trayStateProvider));
}

void SystemAction::endProcess()
{
    if (m_exited)
        return;
    m_exited = true;
    if (m_watchdog) {
        timers().cancel(*m_watchdog);
        m_watchdog.reset();
    }
    platform().exit();
}

QCoro::Task<> SystemAction::handleExit()
{
    const auto alive = aliveToken();
    if (m_exiting)
        co_return; // one exit at a time; the first one ends the process
    m_exiting = true;
    // Whatever hangs below, the process ends at the latest 3 s from now.
    m_watchdog = timers().startSingleShot(std::chrono::seconds(3), [this, alive] {
        if (alive.expired())
            return;
        m_watchdog.reset();
        endProcess();
    });
    try {
        auto &p = platform();
        // The system proxy, the tray icon and a settings change that is still
        // waiting for its debounce are settled side by side.
        std::optional<QCoro::Task<>> stopProxy;
        if (p.hasSystemProxy())
            stopProxy.emplace(p.stopSystemProxy());
        auto flush = container().notifier(storeActionProvider)->flushPreferences();
        if (p.hasTray())
            p.destroyTray();
        if (stopProxy)
            co_await std::move(*stopProxy);
        co_await std::move(flush);
        if (alive.expired())
            co_return;
        p.closeWindow();
        auto destroyCall = core().destroy();
        co_await destroyCall;
        if (alive.expired())
            co_return;
        log(QStringLiteral("exit"));
    } catch (const std::exception &e) {
        log(QStringLiteral("exit failed: %1").arg(QString::fromUtf8(e.what())), models::LogLevel::warning);
    }
    if (alive.expired())
        co_return;
    endProcess();
}

QCoro::Task<> SystemAction::handleBackOrExit()
{
    const auto alive = aliveToken();
    if (container().read(providers::backBlockProvider))
        co_return;
    if (container().read(providers::appSettingProvider).minimizeOnExit) {
        auto savePreferencesNowCall = container().notifier(storeActionProvider)->savePreferencesNow();
        co_await savePreferencesNowCall;
        if (alive.expired())
            co_return;
        platform().back();
        co_return;
    }
    auto handleExitCall = handleExit();
    co_await handleExitCall;
}

void SystemAction::handleBackOrExitCommand()
{
    auto task = handleBackOrExit();
    Q_UNUSED(task);
}

void SystemAction::updateAutoLaunch()
{
    container().notifier(providers::appSettingProvider)->update([](const models::AppSettingProps &props) {
        auto next = props;
        next.autoLaunch = !props.autoLaunch;
        return next;
    });
}

void SystemAction::updateSystemProxy()
{
    container().notifier(providers::networkSettingProvider)->update([](const models::NetworkProps &props) {
        auto next = props;
        next.systemProxy = !props.systemProxy;
        return next;
    });
}

void SystemAction::updateTun()
{
    container().notifier(providers::patchClashConfigProvider)->update([](const models::PatchClashConfig &config) {
        auto next = config;
        next.tun.enable = !config.tun.enable;
        return next;
    });
}

QCoro::Task<> SystemAction::updateVisible()
{
    const auto alive = aliveToken();
    if (!platform().hasWindow())
        co_return;
    auto isWindowVisibleCall = platform().isWindowVisible();
    const auto visible = co_await isWindowVisibleCall;
    if (alive.expired())
        co_return;
    if (visible.value_or(true))
        platform().hideWindow();
    else
        platform().showWindow();
}

QCoro::Task<> SystemAction::updateLocalIp()
{
    const auto alive = aliveToken();
    container().notifier(providers::localIpProvider)->setState(std::nullopt);
    co_await common::sleepFor(timers(), std::chrono::milliseconds(300));
    if (alive.expired())
        co_return;
    container().notifier(providers::localIpProvider)->setState(common::Utils::getLocalIpAddress());
}

const st::NotifierProvider<SystemAction> systemActionProvider{"systemActionProvider", st::Lifetime::KeepAlive};

} // namespace quorvel::actions

#include "moc_system_action.cpp"
