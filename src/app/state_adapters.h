// The joins between the state container and the layers below it, which never
// see the container: the core queries over the core controller, the public-IP
// lookup over Request, the service overrides the container is made with, the
// logger's sink into the in-app log list, the HTTP proxy choice kept
// current from the providers, and the UI kit's selection store.
#pragma once

#include "common/http_overrides.h"
#include "providers/services.h"
#include "providers/state/container.h"
#include "widgets/inputs/selection_store.h"

#include <QPointer>

#include <memory>
#include <vector>

namespace quorvel::core {
class CoreController;
}
namespace quorvel::common {
class Request;
}

namespace quorvel::app {

/// The providers' core calls, answered by the core controller.
class ControllerCoreQueries final : public providers::CoreQueries
{
public:
    explicit ControllerCoreQueries(core::CoreController &controller);
    QCoro::Task<models::Json> getConfig(qint64 profileId) override;
    QCoro::Task<QList<models::ExternalProvider>> getExternalProviders() override;

private:
    core::CoreController &controller();
    QPointer<core::CoreController> m_controller;
};

/// The public-IP lookup, answered by Request::checkIp.
class RequestIpLookup final : public providers::IpLookup
{
public:
    explicit RequestIpLookup(common::Request &request) : m_request(request) {}
    QCoro::Task<models::Result<models::IpInfo>> checkIp(common::CancelToken token) override;

private:
    common::Request &m_request;
};

/// The services the container is made with. Unset ones fall back to the
/// process-wide instances (debouncer, timers, Request) or the system clock;
/// the data store and the core controller have no fallback.
struct AppServices {
    std::shared_ptr<providers::DataStore> dataStore{};
    core::CoreController *coreController = nullptr;
    common::Request *request = nullptr;
    common::Debouncer *debouncer = nullptr;
    common::TimerSource *timers = nullptr;
    providers::Clock clock{};
};

/// The overrides of the injected service providers; throws std::invalid_argument
/// when the data store or the core controller is missing.
[[nodiscard]] std::vector<state::Override> buildServiceOverrides(const AppServices &services);

/// What the HTTP proxy choice needs to know, derived from the providers.
[[nodiscard]] common::TolvaneHttpOverrides::ProxyState httpProxyState(state::Ref &ref);
extern const state::Computed<common::TolvaneHttpOverrides::ProxyState> httpProxyStateProvider;

/// While alive: every logger line also reaches `logsProvider` (handed to the
/// UI thread of `uiContext`), and the HTTP proxy choice follows the providers.
/// Make it once the container exists; it must end before the container.
class StateHooks
{
public:
    StateHooks(state::Container &container, QObject *uiContext);
    ~StateHooks();
    StateHooks(const StateHooks &) = delete;
    StateHooks &operator=(const StateHooks &) = delete;

private:
    state::Subscription m_proxyFeed;
};

/// The input pages' selections as members of `itemsProvider`, one per page key, so that
/// the state's other watchers see them; a member lives while its page watches it.
class ContainerSelectionStore final : public widgets::SelectionStore
{
public:
    explicit ContainerSelectionStore(state::Container &container) : m_container(container) {}

    [[nodiscard]] QSet<QString> read(const QString &key) const override;
    void write(const QString &key, QSet<QString> set) override;
    [[nodiscard]] Watch watch(const QString &key, std::function<void()> changed) override;

private:
    state::Container &m_container;
};

} // namespace quorvel::app
