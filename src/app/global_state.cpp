#include "app/global_state.h"

#include "actions/common_action.h"
#include "actions/core_action.h"
#include "actions/core_api.h"
#include "actions/profiles_action.h"
#include "actions/session_state.h"
#include "actions/setup_action.h"
#include "actions/system_action.h"
#include "common/common_print.h"
#include "common/error_text.h"
#include "l10n/app_localizations.h"
#include "platform/single_instance.h"
#include "providers/network_detection.h"
#include "providers/runtime_providers.h"
#include "providers/services.h"
#include "providers/settings_providers.h"

#include <QFile>
#include <QMetaObject>
#include <QPointer>

#include <stdexcept>

namespace quorvel::app {

namespace st = quorvel::state;
namespace pr = quorvel::providers;
namespace ac = quorvel::actions;

namespace {

void logWarning(const QString &text)
{
    common::commonPrint().log(text, models::LogLevel::warning);
}


/// A catalogue text, or the English one when no catalogue is loaded (tests).
QString text(QString (l10n::AppLocalizations::*getter)() const, const char *fallback)
{
    try {
        return (l10n::currentAppLocalizations().*getter)();
    } catch (const std::exception &) {
        return QString::fromUtf8(fallback);
    }
}

class ContainerStartupSteps final : public StartupSteps
{
public:
    ContainerStartupSteps(st::Container &c, std::function<void(bool)> visible, std::function<void(bool)> autoLaunch)
        : m_c(c), m_visible(std::move(visible)), m_autoLaunch(std::move(autoLaunch))
    {
    }
    QCoro::Task<> updateTray() override { return m_c.notifier(ac::systemActionProvider)->updateTray(); }
    QCoro::Task<> autoUpdateProfiles() override
    {
        return m_c.notifier(ac::profilesActionProvider)->autoUpdateProfiles();
    }
    QCoro::Task<> autoCheckUpdate() override { return m_c.notifier(ac::commonActionProvider)->autoCheckUpdate(); }
    void updateAutoLaunch(bool on) override
    {
        if (m_autoLaunch)
            m_autoLaunch(on);
    }
    void setWindowVisible(bool visible) override
    {
        if (m_visible)
            m_visible(visible);
    }
    QCoro::Task<> connectCore() override { return m_c.notifier(ac::coreActionProvider)->connectCore(); }
    QCoro::Task<> initCore() override { return m_c.notifier(ac::coreActionProvider)->initCore(); }
    QCoro::Task<> initStatus() override { return m_c.notifier(ac::setupActionProvider)->initStatus(); }
    QCoro::Task<> handleExit() override { return m_c.notifier(ac::systemActionProvider)->handleExit(); }
    QCoro::Task<> addProfileFormURL(QString url) override
    {
        return m_c.notifier(ac::profilesActionProvider)->addProfileFormURL(std::move(url));
    }
    QCoro::Task<> updateLocalIp() override { return m_c.notifier(ac::systemActionProvider)->updateLocalIp(); }
    QCoro::Task<> destroyCore() override
    {
        const auto core = m_c.read(ac::coreControllerProvider);
        auto done = core->destroy();
        co_await done;
    }

private:
    st::Container &m_c;
    std::function<void(bool)> m_visible;
    std::function<void(bool)> m_autoLaunch;
};

} // namespace

std::unique_ptr<StartupSteps> makeContainerStartupSteps(st::Container &container,
                                                        std::function<void(bool)> setWindowVisible,
                                                        std::function<void(bool)> updateAutoLaunch)
{
    return std::make_unique<ContainerStartupSteps>(container, std::move(setWindowVisible),
                                                   std::move(updateAutoLaunch));
}

GlobalState::GlobalState(QObject *parent) : QObject(parent) {}

GlobalState::~GlobalState()
{
    shutdown();
}

void GlobalState::shutdown()
{
    if (m_autoUpdateTimer && m_container)
        timers().cancel(*m_autoUpdateTimer);
    m_autoUpdateTimer.reset();
    m_relaunch.reset();
    m_steps.reset();
    m_alive = std::make_shared<int>(0); // running steps no longer report to this object's past
    m_container.reset();
}

GlobalState &GlobalState::instance()
{
    static GlobalState state;
    return state;
}

st::Container &GlobalState::init(std::vector<st::Override> overrides)
{
    if (m_container)
        throw std::logic_error("GlobalState::init: the container exists already");
    m_container = std::make_unique<st::Container>(std::move(overrides));
    // Deferred work of the container (disposal, listeners' follow-ups) runs
    // as a queued call of the UI thread, never inside the change that caused it.
    QPointer<GlobalState> self(this);
    m_container->setPostHook([self](std::function<void()> fn) {
        if (!self)
            return;
        QMetaObject::invokeMethod(self.data(), std::move(fn), Qt::QueuedConnection);
    });
    return *m_container;
}

st::Container &GlobalState::container() const
{
    if (!m_container)
        throw std::logic_error("GlobalState: init has not run");
    return *m_container;
}

ac::UiServices &GlobalState::ui() const
{
    return *container().read(ac::uiServicesProvider);
}

common::TimerSource &GlobalState::timers() const
{
    return *container().read(pr::timerSourceProvider);
}

bool GlobalState::isAttached() const
{
    return m_container && container().read(ac::sessionStateProvider).isAttached;
}

void GlobalState::reportFailure(const char *name, const QString &error)
{
    m_failedSteps << QString::fromUtf8(name);
    logWarning(QStringLiteral("start-up step %1 failed: %2").arg(QString::fromUtf8(name), error));
    try {
        ui().showNotifier(error);
    } catch (const std::exception &e) {
        logWarning(QStringLiteral("the failure could not be shown: %1").arg(QString::fromUtf8(e.what())));
    }
}

QCoro::Task<> GlobalState::runStep(const char *name, std::function<QCoro::Task<>()> step)
{
    const std::weak_ptr<int> alive = m_alive;
    std::exception_ptr failure;
    try {
        auto task = step();
        co_await task;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && !alive.expired())
        reportFailure(name, common::errorText(failure));
}

void GlobalState::startStep(const char *name, std::function<QCoro::Task<>()> step)
{
    // Started without waiting; the task keeps running after this handle goes.
    auto task = runStep(name, std::move(step));
    Q_UNUSED(task);
}

QCoro::Task<> GlobalState::attach(std::shared_ptr<StartupSteps> steps, AttachOptions options)
{
    if (m_attaching || isAttached())
        co_return;
    m_attaching = true;
    m_steps = std::move(steps);
    m_options = std::move(options);
    m_failedSteps.clear();
    auto run = _initApp();
    co_await run;
    container().notifier(ac::sessionStateProvider)->setAttached(true);
    if (m_disposed)
        co_return;
    _autoUpdateProfilesTask();
    _watchRelaunchSignal();
}

QCoro::Task<> GlobalState::_initApp()
{
    auto &c = container();
    const auto steps = m_steps;
    const auto settings = c.read(pr::appSettingProvider);

    // Started, not awaited.
    startStep("updateTray", [steps] { return steps->updateTray(); });
    startStep("autoUpdateProfiles", [steps] { return steps->autoUpdateProfiles(); });
    if (settings.autoCheckUpdate)
        startStep("autoCheckUpdate", [steps] { return steps->autoCheckUpdate(); });
    startStep("autoLaunch", [steps, on = settings.autoLaunch]() -> QCoro::Task<> {
        steps->updateAutoLaunch(on);
        co_return;
    });
    startStep("silentLaunch", [steps, silent = settings.silentLaunch]() -> QCoro::Task<> {
        steps->setWindowVisible(!silent);
        co_return;
    });

    // Awaited one after another; a failure of one does not stop the next.
    auto preference = runStep("handleFailedPreference", [this] { return _handleFailedPreference(); });
    co_await preference;
    auto notices = runStep("acceptStartupNotices", [this]() -> QCoro::Task<> {
        _acceptStartupNotices();
        co_return;
    });
    co_await notices;
    auto connect = runStep("connectCore", [steps] { return steps->connectCore(); });
    co_await connect;
    auto initCore = runStep("initCore", [steps] { return steps->initCore(); });
    co_await initCore;
    auto initStatus = runStep("initStatus", [steps] { return steps->initStatus(); });
    co_await initStatus;
    if (m_container)
        c.notifier(pr::initProvider)->setState(true);
}

QCoro::Task<> GlobalState::_handleFailedPreference()
{
    if (m_options.preferencesOpened)
        co_return;
    const auto steps = m_steps;
    ac::MessageRequest request;
    request.title = text(&l10n::AppLocalizations::tip, "tip");
    request.text = text(&l10n::AppLocalizations::cacheCorrupt, "The cache is corrupt. Do you want to clear it?");
    auto question = ui().showMessage(request);
    const std::optional<bool> answer = co_await question;
    if (answer == true && !m_options.preferencesPath.isEmpty() && QFile::exists(m_options.preferencesPath)) {
        if (!QFile::remove(m_options.preferencesPath))
            logWarning(QStringLiteral("the settings store could not be removed"));
    }
    auto exit = steps->handleExit();
    co_await exit;
}

void GlobalState::_acceptStartupNotices()
{
    container().notifier(pr::appSettingProvider)->update([](const models::AppSettingProps &current) {
        auto next = current;
        next.disclaimerAccepted = true;
        next.crashlyticsTip = true;
        next.crashlytics = false;
        return next;
    });
}

QCoro::Task<> GlobalState::autoUpdatePass()
{
    const std::weak_ptr<int> alive = m_alive;
    const auto steps = m_steps;
    try {
        auto pass = steps->autoUpdateProfiles();
        co_await pass;
    } catch (const std::exception &e) {
        // A pass that fails as a whole (the provider session could not be
        // restored) leaves the timer unarmed, as a later pass would fail alike.
        if (!alive.expired())
            logWarning(QStringLiteral("auto update profiles failed: %1").arg(QString::fromUtf8(e.what())));
        co_return;
    }
    if (!alive.expired() && !m_disposed)
        _autoUpdateProfilesTask();
}

void GlobalState::_autoUpdateProfilesTask()
{
    if (m_autoUpdateTimer)
        timers().cancel(*m_autoUpdateTimer);
    m_autoUpdateTimer = timers().startSingleShot(kAutoUpdateInterval, [this] {
        m_autoUpdateTimer.reset();
        auto pass = autoUpdatePass();
        Q_UNUSED(pass);
    });
}

void GlobalState::_watchRelaunchSignal()
{
    m_relaunch.reset();
    if (m_options.relaunchSignalPath.isEmpty())
        return;
    m_relaunch = std::make_unique<platform::RelaunchSignalWatcher>(m_options.relaunchSignalPath, timers());
    connect(m_relaunch.get(), &platform::RelaunchSignalWatcher::relaunchRequested, this, [this] {
        if (m_steps)
            m_steps->setWindowVisible(true);
        Q_EMIT relaunchRequested();
    });
    m_relaunch->start();
}

QCoro::Task<> GlobalState::handleInstallConfig(QString url)
{
    if (url.trimmed().isEmpty() || !m_steps)
        co_return;
    const auto steps = m_steps;
    ac::MessageRequest request;
    request.title = text(&l10n::AppLocalizations::addProfile, "Add Profile");
    request.spans = {
        {text(&l10n::AppLocalizations::doYouWantToPass, "Do you want to pass"), ac::MessageSpan::Style::bodyMedium},
        {QStringLiteral(" %1 ").arg(url), ac::MessageSpan::Style::link},
        {text(&l10n::AppLocalizations::createProfile, "Create Profile"), ac::MessageSpan::Style::bodyMedium},
    };
    auto question = ui().showMessage(request);
    const std::optional<bool> answer = co_await question;
    if (answer != true)
        co_return;
    auto add = steps->addProfileFormURL(url);
    co_await add;
}

void GlobalState::onConnectivityChanged(const QStringList &kinds)
{
    common::commonPrint().log(QStringLiteral("connectivityChanged [%1]").arg(kinds.join(QStringLiteral(", "))));
    if (m_steps) {
        auto localIp = runStep("updateLocalIp", [steps = m_steps] { return steps->updateLocalIp(); });
        Q_UNUSED(localIp);
    }
    const bool hasVpn = kinds.contains(QStringLiteral("vpn"), Qt::CaseInsensitive);
    // Only a change that adds or removes a VPN (our own TUN adapter among them)
    // leaves the public address where it was.
    if (hasVpn == m_lastHasVpn)
        container().notifier(pr::checkIpNumProvider)->add();
    m_lastHasVpn = hasVpn;
}

QCoro::Task<> GlobalState::dispose()
{
    if (m_disposed)
        co_return;
    m_disposed = true;
    if (m_autoUpdateTimer) {
        timers().cancel(*m_autoUpdateTimer);
        m_autoUpdateTimer.reset();
    }
    m_relaunch.reset();
    const auto steps = m_steps;
    if (!steps)
        co_return;
    auto destroy = runStep("destroyCore", [steps] { return steps->destroyCore(); });
    co_await destroy;
    auto exit = steps->handleExit();
    co_await exit;
}

} // namespace quorvel::app

#include "moc_global_state.cpp"
