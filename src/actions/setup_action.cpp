#include "actions/setup_action.h"
#include "actions/action_log.h"

#include "actions/app_services.h"
#include "actions/common_action.h"
#include "actions/core_action.h"
#include "actions/proxies_action.h"
#include "actions/session_state.h"

#include "common/common_print.h"
#include "common/error_text.h"
#include "common/file_ext.h"
#include "core/config/controller_secret.h"
#include "core/config/real_profile.h"
#include "core/config/script_runner.h"
#include "providers/derived_state.h"
#include "providers/network_detection.h"
#include "providers/runtime_providers.h"
#include "providers/settings_providers.h"

#include <QFile>
#include <QFileInfo>

#include <qcoro/qcorofuture.h>

#include <stdexcept>
#include <utility>

namespace quorvel::actions {

namespace pv = quorvel::providers;
using models::LogLevel;

namespace {


constexpr auto kTick = std::chrono::seconds(1);
constexpr auto kSecondIpCheck = std::chrono::milliseconds(1200);

} // namespace

// ---------------------------------------------------------------------------
// Apply

QCoro::Task<bool> SetupAction::applyProfile(bool force, PreloadInvoke preloadInvoke, bool silence)
{
    auto applying = _setupConfig(force, std::move(preloadInvoke), silence);
    co_return co_await applying;
}

models::PatchClashConfig SetupAction::ensureControllerSecret()
{
    auto &c = container();
    auto patch = c.read(pv::patchClashConfigProvider);
    if (patch.secret.trimmed().isEmpty()) {
        // Every endpoint the core opens for control takes this secret; it is
        // stored with the core settings so the user can read it there.
        patch.secret = core::generateControllerSecret();
        c.notifier(pv::patchClashConfigProvider)->setState(patch);
    }
    return patch;
}

QCoro::Task<bool> SetupAction::_setupConfig(bool force, PreloadInvoke preloadInvoke, bool silence)
{
    auto &c = container();
    const auto alive = aliveToken();
    std::optional<models::Profile> profile = c.read(pv::currentProfileProvider);
    if (profile) {
        auto service = c.read(profileServiceProvider);
        auto checkAndUpdateAndCopyCall = service->checkAndUpdateAndCopy(*profile);
        auto updated = co_await checkAndUpdateAndCopyCall;
        if (alive.expired())
            co_return false;
        if (updated) {
            c.notifier(pv::profilesProvider)->put(*updated);
            profile = updated;
        }
    }
    const std::optional<qint64> profileId = profile ? std::optional<qint64>(profile->id) : std::nullopt;
    log(QStringLiteral("setup ===> ") + (profileId ? QString::number(*profileId) : QStringLiteral("null")));

    auto patch = ensureControllerSecret();
    auto requestAdminCall = _requestAdmin(patch.tun.enable);
    const auto admin = co_await requestAdminCall;
    if (alive.expired() || admin.isError())
        co_return true; // the restart under the helper applies the profile again
    patch = c.read(pv::patchClashConfigProvider);
    patch.tun.enable = c.read(pv::realTunEnableProvider);

    auto waitingState = c.future(pv::setupStateProvider(profileId));
    const auto setupState = co_await waitingState;
    if (alive.expired())
        co_return false;
    auto building = getProfile(patch, setupState);
    const auto built = co_await building;
    if (alive.expired())
        co_return false;
    const QString &text = built.a;
    const QString &key = built.b;

    if (!force && c.read(sessionStateProvider).lastSetupKey == key)
        co_return true;

    auto body = [this, alive, text, key, preloadInvoke]() -> QCoro::Task<> {
        auto &c = container();
        const QString configPath = c.read(appPathProvider)->configFilePath();
        // The replacing write keeps the permissions of the file it replaces: a
        // file left readable by others (an older build, a copy) is made
        // owner-only first, before it holds the controller secret.
        constexpr auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        if (QFileInfo::exists(configPath) && (QFile::permissions(configPath) & ~(ownerOnly | QFileDevice::ReadUser | QFileDevice::WriteUser)))
            QFile::setPermissions(configPath, ownerOnly);
        common::FileExt::safeWriteHiddenAsString(configPath, text);
        // Noted before sending: a configuration whose sending fails is not
        // sent again unless it changes or the apply is forced.
        c.notifier(sessionStateProvider)->setLastSetupKey(key);
        auto sending = core().setupConfig(_setupParams(), preloadInvoke);
        const QString reply = co_await sending;
        if (alive.expired())
            co_return;
        if (!reply.isEmpty() && !reply.endsWith(QLatin1String("is empty")))
            throw std::runtime_error(reply.toStdString());
        c.notifier(pv::checkIpNumProvider)->add();
        // Held in named tasks: GCC 12 loses the frame of a temporary task
        // awaited in place (it leaked under the sanitizer).
        auto refreshing = c.notifier(proxiesActionProvider)->updateGroups();
        co_await refreshing;
        if (alive.expired())
            co_return;
        auto syncing = c.notifier(pv::providersProvider)->syncProviders();
        co_await syncing;
    };
    const std::optional<models::LoadingTag> tag =
        silence ? std::nullopt : std::optional<models::LoadingTag>(models::LoadingTag::proxies);
    // Tasks are made first and awaited after: GCC 12 mishandles lambdas and
    // temporaries handed straight to a coroutine inside a co_await.
    auto run = ui().loadingRun(std::move(body), tag, RunOptions{true, {}});
    co_return co_await run;
}

QCoro::Task<models::VM2<QString, QString>> SetupAction::getProfile(models::PatchClashConfig patchConfig,
                                                                  models::SetupState setupState)
{
    if (!setupState.profileId)
        co_return models::VM2<QString, QString>{QString(), QString()};
    auto &c = container();
    const qint64 profileId = *setupState.profileId;
    const QString defaultUA = c.read(packageUserAgentProvider);
    const auto network = c.read(pv::networkSettingProvider);
    const bool overrideDns = c.read(pv::overrideDnsProvider);
    const auto profile = c.read(pv::profileProvider(profileId));
    const auto timeLimit = std::chrono::seconds(c.read(pv::appSettingProvider).scriptTimeLimitSeconds);
    auto paths = c.read(appPathProvider);
    auto service = c.read(profileServiceProvider);

    auto getConfigCall = core().getConfig(profileId);
    Json rawConfig = co_await getConfigCall;

    QList<models::Rule> addedRules;
    QList<models::ProxyGroup> proxyGroups;
    QList<models::Rule> rules;
    std::optional<QString> script;
    switch (setupState.overwriteType) {
    case models::OverwriteType::script:
        if (setupState.script)
            script = service->scriptContent(*setupState.script);
        break;
    case models::OverwriteType::standard:
        addedRules = setupState.addedRules;
        break;
    case models::OverwriteType::custom:
        proxyGroups = setupState.proxyGroups;
        rules = setupState.rules;
        break;
    }

    auto effective = patchConfig;
    effective.tun = models::TunExt::getRealTun(patchConfig.tun, network.routeMode);

    if (script && !script->isEmpty()) {
        auto evaluating = core::handleEvaluate(script->toStdString(), rawConfig, timeLimit);
        rawConfig = co_await evaluating;
    }

    core::MakeRealProfileState state;
    state.profilesPath = paths->profilesPath();
    state.profileId = profileId;
    state.rawConfig = std::move(rawConfig);
    state.realPatchConfig = effective;
    state.overrideDns = overrideDns;
    state.appendSystemDns = network.appendSystemDns;
    state.proxyGroups = proxyGroups;
    state.rules = rules;
    state.addedRules = addedRules;
    state.defaultUA = defaultUA;
    state.remoteProfile = profile && !profile->url.isEmpty();
    auto buildTask = core::makeRealProfileTask(std::move(state));
    const core::RealProfile real = co_await buildTask;
    co_return models::VM2<QString, QString>{QString::fromStdString(real.yaml), QString::fromStdString(real.key)};
}

QCoro::Task<QString> SetupAction::getProfileWithId(qint64 profileId)
{
    auto &c = container();
    std::exception_ptr error;
    QString text;
    try {
        auto waitingState = c.future(pv::setupStateProvider(std::optional<qint64>(profileId)));
        const auto setupState = co_await waitingState;
        auto building = getProfile(ensureControllerSecret(), setupState);
        const auto built = co_await building;
        text = built.a;
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        ui().showNotifier(common::errorText(error));
        co_return QString();
    }
    co_return text;
}

void SetupAction::applyProfileDebounce(bool force)
{
    debouncer().call(models::FunctionTag::applyProfile, [this, alive = aliveToken(), force] {
        if (alive.expired() || !mounted())
            return;
        m_heldForce = m_heldForce || force;
        whenStarted([this, alive] {
            if (!alive.expired() && mounted())
                auto task = _applyAfterStart(std::exchange(m_heldForce, false));
        });
    });
}

void SetupAction::whenStarted(std::function<void()> apply)
{
    auto &c = container();
    if (c.read(pv::initProvider)) {
        apply();
        return;
    }
    // The start-up connects and initialises the core, then applies the current
    // profile itself. A core that is not initialised yet refuses a
    // configuration, and a refused apply stops a start, so an apply asked for
    // meanwhile (a subscription download that finished first) waits for the
    // start-up instead of being sent or dropped.
    m_heldApply = std::move(apply);
    if (m_startedWatch)
        return;
    m_startedWatch = c.listen<bool>(pv::initProvider, [this](const std::optional<bool> &, const bool &started) {
        if (started && m_heldApply)
            std::exchange(m_heldApply, nullptr)();
    });
}

QCoro::Task<> SetupAction::_applyAfterStart(bool force)
{
    const auto alive = aliveToken();
    bool ok = true;
    std::exception_ptr error;
    try {
        auto applying = applyProfile(force, {}, true);
        ok = co_await applying;
    } catch (...) {
        error = std::current_exception();
    }
    if (alive.expired())
        co_return;
    if (error) {
        ok = false;
        log(QStringLiteral("apply failed: ") + common::errorText(error), LogLevel::warning);
    }
    const bool rollback = m_rollbackOnFailure;
    m_rollbackOnFailure = false;
    if (!ok && rollback && isStart()) {
        // The start ran ahead of its configuration: without one the core must
        // not be left listening with the system proxy pointing at it.
        log(QStringLiteral("the configuration of the start was refused; stopping"), LogLevel::warning);
        auto updateStatusCall = updateStatus(false);
        co_await updateStatusCall;
    }
}

void SetupAction::autoApplyProfile()
{
    ui().afterNextFrame([this, alive = aliveToken()] {
        if (alive.expired() || !mounted())
            return;
        whenStarted([this, alive] {
            if (!alive.expired() && mounted())
                auto task = applyProfile(std::exchange(m_heldForce, false));
        });
    });
}

// ---------------------------------------------------------------------------
// TUN rights

QCoro::Task<models::Result<bool>> SetupAction::_requestAdmin(bool enable)
{
    auto &c = container();
    const auto alive = aliveToken();
    const bool realTunEnable = c.read(pv::realTunEnableProvider);
    if (enable && !realTunEnable) {
        auto authorizeCoreCall = platform().authorizeCore();
        const auto code = co_await authorizeCoreCall;
        if (alive.expired())
            co_return models::Result<bool>::error(QString());
        switch (code) {
        case platform::AuthorizeCode::none:
            break;
        case platform::AuthorizeCode::success: {
            auto restartCoreCall = c.notifier(coreActionProvider)->restartCore();
            co_await restartCoreCall;
            co_return models::Result<bool>::error(QString());
        }
        case platform::AuthorizeCode::error:
            enable = false;
            // Refused once is refused for the setting: asking again at every
            // apply would put the elevation prompt up on each change.
            log(QStringLiteral("TUN mode needs the helper service, which was not installed; TUN is switched off"),
                LogLevel::warning);
            c.notifier(pv::patchClashConfigProvider)->update([](models::PatchClashConfig p) {
                p.tun.enable = false;
                return p;
            });
            break;
        }
    }
    c.notifier(pv::realTunEnableProvider)->setState(enable);
    co_return models::Result<bool>::success(enable);
}

// ---------------------------------------------------------------------------
// Start and stop

QCoro::Task<> SetupAction::updateStatus(bool start, bool isInit)
{
    auto &c = container();
    const auto alive = aliveToken();
    if (!start) {
        m_rollbackOnFailure = false;
        auto handleStopCall = handleStop();
        co_await handleStopCall;
        if (alive.expired())
            co_return;
        core().resetTraffic();
        c.batch([&] {
            c.notifier(pv::trafficsProvider)->clear();
            c.notifier(pv::totalTrafficProvider)->setState(models::Traffic{});
            c.notifier(pv::runTimeProvider)->setState(std::nullopt);
            c.notifier(pv::checkIpNumProvider)->add();
        });
        co_return;
    }
    if (isInit) {
        c.notifier(sessionStateProvider)->setStartupApplyPending(false);
        c.notifier(pv::runTimeProvider)->setState(qint64(0));
        bool ok = false;
        std::exception_ptr error;
        try {
            PreloadInvoke start = [this, alive] {
                if (!alive.expired() && mounted())
                    auto task = _handleStart();
            };
            auto applying = applyProfile(true, std::move(start));
            ok = co_await applying;
        } catch (...) {
            error = std::current_exception();
        }
        if (alive.expired())
            co_return;
        if (error) {
            log(QStringLiteral("start failed: ") + common::errorText(error), LogLevel::warning);
            if (m_runStartedAt || m_runTicker) {
                auto stopping = updateStatus(false);
                co_await stopping;
            } else {
                c.notifier(pv::runTimeProvider)->setState(std::nullopt);
            }
            co_return;
        }
        if (!ok) {
            log(QStringLiteral("the configuration of the start was refused; stopping"), LogLevel::warning);
            auto updateStatusCall = updateStatus(false);
            co_await updateStatusCall;
        }
        co_return;
    }
    auto tryStartCoreCall = c.notifier(coreActionProvider)->tryStartCore();
    const bool restarted = co_await tryStartCoreCall;
    if (alive.expired() || restarted || !c.read(pv::initProvider))
        co_return;
    auto handleStartCall = _handleStart();
    co_await handleStartCall;
    if (alive.expired())
        co_return;
    m_rollbackOnFailure = true;
    applyProfileDebounce(true);
}

void SetupAction::changeStatus(bool start)
{
    auto task = updateStatus(start, !container().read(pv::initProvider));
}

QCoro::Task<> SetupAction::_handleStart()
{
    auto &c = container();
    const auto alive = aliveToken();
    if (!m_runStartedAt)
        m_runStartedAt = now();
    auto common = c.notifier(commonActionProvider);
    common->updateRunTime();
    auto traffic = common->updateTraffic();
    if (!c.read(pv::suspendProvider)) {
        auto startListenerCall = core().startListener();
        co_await startListenerCall;
        if (alive.expired())
            co_return;
    }
    if (m_runTicker)
        timers().cancel(*m_runTicker);
    m_runTicker.reset();
    if (!m_runStartedAt)
        co_return; // stopped while the listeners were starting
    m_runTicker = timers().startSingleShot(kTick, [this, alive] {
        if (!alive.expired() && mounted())
            onTick();
    });
}

void SetupAction::onTick()
{
    m_runTicker.reset();
    auto common = container().notifier(commonActionProvider);
    common->updateRunTime();
    auto traffic = common->updateTraffic();
    m_runTicker = timers().startSingleShot(kTick, [this, alive = aliveToken()] {
        if (!alive.expired() && mounted())
            onTick();
    });
}

QCoro::Task<> SetupAction::handleStop()
{
    m_runStartedAt.reset();
    if (m_runTicker)
        timers().cancel(*m_runTicker);
    m_runTicker.reset();
    // A core that is gone (it crashed) took its listeners with it: a request
    // would only wait out the connection wait for a reply that cannot come,
    // and the system proxy would keep pointing at a dead port meanwhile.
    if (!core().isConnected())
        co_return;
    auto stopListenerCall = core().stopListener();
    co_await stopListenerCall;
}

QCoro::Task<> SetupAction::initStatus()
{
    auto &c = container();
    if (!c.read(sessionStateProvider).startupApplyPending) {
        log(QStringLiteral("init status cancel"));
        co_return;
    }
    log(QStringLiteral("init status"));
    if (!isStart() && !c.read(pv::appSettingProvider).autoRun) {
        auto applying = applyProfile(true);
        co_await applying;
        co_return;
    }
    auto updateStatusCall = updateStatus(true, true);
    co_await updateStatusCall;
}

bool SetupAction::isStart() const
{
    return m_runStartedAt && *m_runStartedAt <= now();
}

void SetupAction::fullSetup()
{
    auto &c = container();
    if (!c.read(pv::initProvider))
        return;
    c.notifier(pv::delayDataSourceProvider)->setState(models::DelayMap{});
    auto task = applyProfile(true);
    c.notifier(pv::logsProvider)->setState(common::FixedList<models::Log>(500));
    c.notifier(pv::requestsProvider)->setState(common::FixedList<models::TrackerInfo>(500));
}

void SetupAction::changeMode(models::Mode mode)
{
    auto &c = container();
    c.notifier(pv::patchClashConfigProvider)->update([mode](models::PatchClashConfig p) {
        p.mode = mode;
        return p;
    });
    auto proxies = c.notifier(proxiesActionProvider);
    if (mode == models::Mode::global) {
        proxies->updateCurrentGroupName(QStringLiteral("GLOBAL"));
    } else if (mode == models::Mode::rule) {
        const auto profile = c.read(pv::currentProfileProvider);
        const QString current = profile ? profile->currentGroupName.value_or(QString()) : QString();
        QList<models::Group> visible;
        for (const auto &g : c.read(pv::groupsProvider))
            if (!g.hidden.value_or(false) && g.name != QLatin1String("GLOBAL"))
                visible.append(g);
        const bool found = std::any_of(visible.begin(), visible.end(),
                                       [&](const models::Group &g) { return g.name == current; });
        if (!found && !visible.isEmpty())
            proxies->updateCurrentGroupName(visible.first().name);
    }
    c.notifier(pv::checkIpNumProvider)->add();
    timers().startSingleShot(kSecondIpCheck, [this, alive = aliveToken()] {
        if (!alive.expired() && mounted())
            container().notifier(pv::checkIpNumProvider)->add();
    });
}

void SetupAction::updateConfigDebounce()
{
    debouncer().call(models::FunctionTag::updateConfig, [this, alive = aliveToken()] {
        if (!alive.expired() && mounted())
            auto task = _updateConfig();
    });
}

QCoro::Task<> SetupAction::_updateConfig()
{
    UiServices::Body body = [this, alive = aliveToken()]() -> QCoro::Task<> {
            auto &c = container();
            const auto params = c.read(pv::updateParamsProvider);
            auto asking = _requestAdmin(params.tun.enable);
            const auto admin = co_await asking;
            if (alive.expired() || admin.isError())
                co_return;
            auto sent = params;
            sent.tun.enable = c.read(pv::realTunEnableProvider);
            const QString secret = ensureControllerSecret().secret;
            auto updating = core().updateConfig(sent, secret);
            const QString reply = co_await updating;
            if (!reply.isEmpty())
                throw std::runtime_error(reply.toStdString());
        };
    auto run = ui().safeRun(std::move(body), RunOptions{true, {}});
    co_await run;
}

void SetupAction::tryCheckIp()
{
    auto &c = container();
    const auto state = c.read(pv::networkDetectionProvider);
    if (!state.ipInfo && !state.isLoading)
        c.notifier(pv::checkIpNumProvider)->add();
}

models::SetupParams SetupAction::_setupParams() const
{
    auto &c = container();
    models::SetupParams params;
    params.selectedMap = c.read(pv::selectedMapProvider);
    params.testUrl = c.read(pv::appSettingProvider).testUrl;
    return params;
}

const st::NotifierProvider<SetupAction> setupActionProvider{"setupActionProvider", st::Lifetime::KeepAlive};

} // namespace quorvel::actions

#include "moc_setup_action.cpp"
