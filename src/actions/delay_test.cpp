#include "actions/delay_test.h"

#include "actions/core_api.h"
#include "actions/proxies_action.h"
#include "common/extensions.h"
#include "core/bridge/background_tasks.h"
#include "providers/derived_state.h"
#include "providers/runtime_providers.h"

#include <exception>
#include <vector>

namespace quorvel::actions {

namespace pr = quorvel::providers;

QCoro::Task<> proxyDelayTest(state::Container &c, models::Proxy proxy, std::optional<QString> testUrl)
{
    const auto alive = c.token();
    const auto state =
        core::computeRealSelectedProxyState(proxy.name, c.read(pr::groupsProvider), c.read(pr::selectedMapProvider));
    const QString fallback = c.read(pr::realTestUrlProvider(testUrl));
    const QString url = common::StringNullExt::takeFirstValid(state.testUrl, {fallback});
    const QString name = state.proxyName;
    if (name.isEmpty())
        co_return;
    auto action = c.notifier(proxiesActionProvider);
    action->setDelay(models::Delay{name, url, 0});
    auto core = c.read(coreControllerProvider);
    auto asking = core->getDelay(url, name);
    const models::Delay result = co_await asking;
    if (alive.expired())
        co_return;
    action->setDelay(result);
}

QCoro::Task<> delayTest(state::Container &c, QList<models::Proxy> proxies, std::optional<QString> testUrl)
{
    const auto alive = c.token();
    // Every request goes out before any result is awaited.
    std::vector<QCoro::Task<>> started;
    started.reserve(std::size_t(proxies.size()));
    for (const auto &proxy : proxies)
        started.push_back(proxyDelayTest(c, proxy, testUrl));
    std::exception_ptr failure;
    constexpr std::size_t slice = 100;
    for (std::size_t from = 0; from < started.size(); from += slice) {
        const std::size_t to = std::min(started.size(), from + slice);
        for (std::size_t i = from; i < to; ++i) {
            try {
                co_await started[i];
            } catch (...) {
                if (!failure)
                    failure = std::current_exception();
            }
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    if (alive.expired())
        co_return;
    c.notifier(pr::sortNumProvider)->add();
}

} // namespace quorvel::actions
