#include "app/state_adapters.h"

#include "common/common_print.h"
#include "common/debouncer.h"
#include "common/request.h"
#include "common/timer_source.h"
#include "core/bridge/core_controller.h"
#include "models/log_entry.h"
#include "providers/derived_state.h"
#include "providers/runtime_providers.h"
#include "providers/settings_providers.h"
#include "providers/view_providers.h"

#include <QDateTime>

#include <stdexcept>

namespace quorvel::app {

namespace st = quorvel::state;
namespace pr = quorvel::providers;

ControllerCoreQueries::ControllerCoreQueries(core::CoreController &controller) : m_controller(&controller) {}

core::CoreController &ControllerCoreQueries::controller()
{
    if (!m_controller)
        throw core::CoreCallError("the core controller is gone");
    return *m_controller;
}

QCoro::Task<models::Json> ControllerCoreQueries::getConfig(qint64 profileId)
{
    co_return co_await controller().getConfig(profileId);
}

QCoro::Task<QList<models::ExternalProvider>> ControllerCoreQueries::getExternalProviders()
{
    co_return co_await controller().getExternalProviders();
}

QCoro::Task<models::Result<models::IpInfo>> RequestIpLookup::checkIp(common::CancelToken token)
{
    return m_request.checkIp(std::move(token));
}

namespace {
/// A shared pointer that does not own: the process-wide services outlive the container.
template <typename T>
std::shared_ptr<T> unowned(T &object)
{
    return std::shared_ptr<T>(std::shared_ptr<void>(), &object);
}
} // namespace

std::vector<st::Override> buildServiceOverrides(const AppServices &services)
{
    if (!services.dataStore)
        throw std::invalid_argument("buildServiceOverrides: no data store");
    if (!services.coreController)
        throw std::invalid_argument("buildServiceOverrides: no core controller");
    std::shared_ptr<pr::DataStore> store = services.dataStore;
    std::shared_ptr<pr::CoreQueries> core = std::make_shared<ControllerCoreQueries>(*services.coreController);
    std::shared_ptr<pr::IpLookup> ip =
        std::make_shared<RequestIpLookup>(services.request ? *services.request : common::Request::instance());
    std::shared_ptr<common::Debouncer> debouncer =
        unowned(services.debouncer ? *services.debouncer : common::Debouncer::instance());
    std::shared_ptr<common::TimerSource> timers =
        unowned(services.timers ? *services.timers : static_cast<common::TimerSource &>(common::QtTimerSource::instance()));
    pr::Clock clock = services.clock ? services.clock : pr::Clock([] { return QDateTime::currentMSecsSinceEpoch(); });
    return {
        pr::dataStoreProvider.overrideWithValue(store),
        pr::coreQueriesProvider.overrideWithValue(core),
        pr::ipLookupProvider.overrideWithValue(ip),
        pr::debouncerProvider.overrideWithValue(debouncer),
        pr::timerSourceProvider.overrideWithValue(timers),
        pr::clockProvider.overrideWithValue(clock),
    };
}

common::TolvaneHttpOverrides::ProxyState httpProxyState(st::Ref &ref)
{
    return {
        .started = ref.watch(pr::isStartProvider),
        .suspended = ref.watch(pr::suspendProvider),
        .mixedPort = int(ref.watch(st::select(pr::patchClashConfigProvider,
                                              [](const models::PatchClashConfig &c) { return c.mixedPort; }))),
    };
}

const st::Computed<common::TolvaneHttpOverrides::ProxyState> httpProxyStateProvider{
    "httpProxyStateProvider", st::Lifetime::AutoDispose, httpProxyState};

StateHooks::StateHooks(st::Container &container, QObject *uiContext)
{
    // Requests run on any thread and never read the container: they read the
    // snapshot this listener keeps current.
    m_proxyFeed = container.listen<common::TolvaneHttpOverrides::ProxyState>(
        httpProxyStateProvider,
        [](const auto &, const common::TolvaneHttpOverrides::ProxyState &next) {
            common::TolvaneHttpOverrides::setProxyState(next);
        },
        true);
    common::commonPrint().attach(common::postedTo(
        uiContext, [&container, alive = container.token()](models::LogLevel level, const QString &line) {
            if (alive.expired())
                return;
            auto log = models::Log::app(line);
            log.logLevel = level;
            container.notifier(pr::logsProvider)->add(log);
        }));
}

StateHooks::~StateHooks()
{
    common::commonPrint().detach();
}

QSet<QString> ContainerSelectionStore::read(const QString &key) const
{
    return m_container.read(pr::itemsProvider(key));
}

void ContainerSelectionStore::write(const QString &key, QSet<QString> set)
{
    m_container.notifier(pr::itemsProvider(key))->setState(std::move(set));
}

widgets::SelectionStore::Watch ContainerSelectionStore::watch(const QString &key, std::function<void()> changed)
{
    return std::make_shared<st::Subscription>(m_container.listen<QSet<QString>>(
        pr::itemsProvider(key),
        [changed = std::move(changed)](const std::optional<QSet<QString>> &, const QSet<QString> &) { changed(); }));
}

} // namespace quorvel::app
