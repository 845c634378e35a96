#include "actions/core_events.h"

#include "actions/core_api.h"
#include "actions/proxies_action.h"
#include "actions/setup_action.h"

#include "common/debouncer.h"
#include "core/bridge/friendly_error.h"
#include "providers/derived_state.h"
#include "providers/runtime_providers.h"
#include "providers/settings_providers.h"

namespace quorvel::actions {

namespace pv = quorvel::providers;
using models::CoreStatus;

namespace {
constexpr auto kGroupRefreshQuiet = std::chrono::seconds(5);
}

CoreEventHandler::CoreEventHandler(state::Container &container, core::CoreEventManager *events)
    : m_c(container), m_events(events)
{
    if (m_events)
        m_events->addListener(this);

    m_subscriptions.push_back(m_c.listen<std::optional<qint64>>(
        pv::currentProfileIdProvider,
        [this, alive = std::weak_ptr<int>(m_alive)](const std::optional<std::optional<qint64>> &previous,
                                                    const std::optional<qint64> &next) {
            if (previous && *previous == next)
                return;
            m_c.read(uiServicesProvider)->afterNextFrame([this, alive] {
                if (!alive.expired())
                    m_c.notifier(setupActionProvider)->fullSetup();
            });
        }));
    m_subscriptions.push_back(m_c.listen<models::UpdateParams>(
        pv::updateParamsProvider,
        [this](const std::optional<models::UpdateParams> &previous, const models::UpdateParams &next) {
            if (!previous || !(*previous == next))
                m_c.notifier(setupActionProvider)->updateConfigDebounce();
        }));
    m_subscriptions.push_back(m_c.listen<models::AppSettingProps>(
        pv::appSettingProvider,
        [this](const std::optional<models::AppSettingProps> &previous, const models::AppSettingProps &next) {
            if (previous && previous->openLogs == next.openLogs)
                return;
            auto core = m_c.read(coreControllerProvider);
            if (next.openLogs)
                core->startLog();
            else
                core->stopLog();
        },
        true));
}

CoreEventHandler::~CoreEventHandler()
{
    if (m_events)
        m_events->removeListener(this);
}

void CoreEventHandler::onLog(const core::Log &log)
{
    if (log.logLevel != models::LogLevel::error)
        return;
    const QString lower = log.payload.toLower();
    if (lower.contains(QLatin1String("generate_204")) || lower.contains(QLatin1String("failed to get the second response")))
        return;
    const QString text = core::friendlyUserError(log.payload);
    m_c.notifier(pv::logsProvider)->add(models::Log{models::LogLevel::error, text, log.dateTime});
    if (!text.isEmpty())
        m_c.read(uiServicesProvider)->showNotifier(text);
}

void CoreEventHandler::onDelay(const core::Delay &delay)
{
    m_c.notifier(proxiesActionProvider)->setDelay(delay);
    m_c.read(pv::debouncerProvider)
        ->call(
            models::FunctionTag::updateDelay,
            [this, alive = std::weak_ptr<int>(m_alive)] {
                if (!alive.expired())
                    m_c.notifier(proxiesActionProvider)->updateGroupsDebounce();
            },
            kGroupRefreshQuiet);
}

void CoreEventHandler::onRequest(const core::TrackerInfo &info)
{
    m_c.notifier(pv::requestsProvider)->addRequest(info);
}

void CoreEventHandler::onLoaded(const QString &name)
{
    auto task = loaded(name);
}

QCoro::Task<> CoreEventHandler::loaded(QString name)
{
    const std::weak_ptr<int> alive = m_alive;
    auto core = m_c.read(coreControllerProvider);
    auto asking = core->getExternalProvider(name);
    const auto provider = co_await asking;
    if (alive.expired())
        co_return;
    m_c.notifier(pv::providersProvider)->setProvider(provider);
    m_c.read(pv::debouncerProvider)
        ->call(
            models::FunctionTag::loadedProvider,
            [this, alive] {
                if (!alive.expired())
                    m_c.notifier(proxiesActionProvider)->updateGroupsDebounce();
            },
            kGroupRefreshQuiet);
}

void CoreEventHandler::onCrash(const QString &message)
{
    auto task = crashed(message);
}

QCoro::Task<> CoreEventHandler::crashed(QString message)
{
    if (m_c.read(pv::coreStatusProvider) != CoreStatus::connected)
        co_return;
    m_c.notifier(pv::coreStatusProvider)->setState(CoreStatus::disconnected);
    auto ui = m_c.read(uiServicesProvider);
    if (ui->isResumed())
        ui->showNotifier(core::friendlyUserError(message));
    auto core = m_c.read(coreControllerProvider);
    auto shutdownCall = core->shutdown(false);
    co_await shutdownCall;
}

} // namespace quorvel::actions
