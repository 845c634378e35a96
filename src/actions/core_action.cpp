#include "actions/core_action.h"
#include "actions/action_log.h"

#include "actions/proxies_action.h"
#include "actions/setup_action.h"

#include "common/common_print.h"
#include "common/completion.h"
#include "core/bridge/friendly_error.h"
#include "providers/derived_state.h"
#include "providers/runtime_providers.h"
#include "providers/settings_providers.h"

namespace quorvel::actions {

namespace pv = quorvel::providers;
using models::CoreStatus;
using models::LogLevel;

QCoro::Task<> CoreAction::connectCore()
{
    auto &c = container();
    const auto alive = aliveToken();
    auto status = c.notifier(pv::coreStatusProvider);
    status->setState(CoreStatus::connecting);
    // The connecting state shows for at least 300 ms.
    auto preload = core().preload();
    co_await common::sleepFor(timers(), std::chrono::milliseconds(300));
    const QString error = co_await preload;
    if (alive.expired())
        co_return;
    if (!error.isEmpty() || !core().isConnected()) {
        const QString text = error.isEmpty() ? QStringLiteral("The core did not connect") : error;
        log(QStringLiteral("core connection failed: ") + text, LogLevel::error);
        status->setState(CoreStatus::disconnected);
        ui().showNotifier(core::friendlyUserError(text));
        co_return;
    }
    status->setState(CoreStatus::connected);
    // A new core process knows nothing of the log setting: tell it again on
    // every connection, not only when the setting changes.
    if (c.read(pv::appSettingProvider).openLogs)
        core().startLog();
    else
        core().stopLog();
}

QCoro::Task<> CoreAction::initCore()
{
    auto &c = container();
    const auto alive = aliveToken();
    // Each call is held in a named task: GCC 12 destroys the temporaries of a
    // co_await expression twice.
    auto asking = core().isInit();
    const bool initialised = co_await asking;
    if (alive.expired())
        co_return;
    const qint64 version = c.read(pv::versionProvider);
    if (initialised) {
        auto reading = c.notifier(proxiesActionProvider)->updateGroups();
        co_await reading;
        co_return;
    }
    auto initialising = core().init(version);
    const bool result = co_await initialising;
    log(QStringLiteral("init result: ") + (result ? QStringLiteral("true") : QStringLiteral("false")),
        result ? LogLevel::info : LogLevel::warning);
}

QCoro::Task<bool> CoreAction::tryStartCore()
{
    if (core().isConnected())
        co_return false;
    auto restarting = restartCore(true);
    co_await restarting;
    co_return true;
}

QCoro::Task<> CoreAction::restartCore(bool isTryStart)
{
    auto &c = container();
    const auto alive = aliveToken();
    auto status = c.notifier(pv::coreStatusProvider);
    const bool wasActive = c.read(pv::coreStatusProvider) != CoreStatus::disconnected;
    // Marked first, so the crash event of the pipe's coming loss is ignored.
    status->setState(CoreStatus::disconnected);
    auto stopping = core().shutdown(wasActive);
    co_await stopping;
    if (alive.expired())
        co_return;
    auto connecting = connectCore();
    co_await connecting;
    if (alive.expired())
        co_return;
    auto setup = c.notifier(setupActionProvider);
    if (c.read(pv::coreStatusProvider) != CoreStatus::connected) {
        // Nothing to configure: a start must not leave the system proxy
        // pointing at a core that is not there.
        log(QStringLiteral("restart: the core is not connected"), LogLevel::warning);
        if (setup->isStart() || c.read(pv::isStartProvider)) {
            auto stopping = setup->updateStatus(false);
            co_await stopping;
        }
        co_return;
    }
    auto initialising = initCore();
    co_await initialising;
    if (alive.expired())
        co_return;
    if (!isTryStart && !c.read(pv::isStartProvider)) {
        auto applying = setup->applyProfile(true);
        co_await applying;
        co_return;
    }
    auto starting = setup->updateStatus(true, true);
    co_await starting;
}

void CoreAction::restartCommand()
{
    auto task = restartCore();
}

const st::NotifierProvider<CoreAction> coreActionProvider{"coreActionProvider", st::Lifetime::KeepAlive};

} // namespace quorvel::actions

#include "moc_core_action.cpp"
