// Registry entries: the derived proxies and groups state.
#include "providers/qml/provider_adapters.h"

#include "providers/color_scheme_providers.h"
#include "providers/database_lists.h"
#include "providers/derived_state.h"
#include "providers/navigation_providers.h"
#include "providers/network_detection.h"
#include "providers/runtime_providers.h"
#include "providers/settings_providers.h"
#include "providers/view_providers.h"

namespace quorvel::providers::qml::registry {

void addProxiesState(Table &t)
{
    // derived proxies and groups state
    add(t, currentGroupsStateProvider);
    add(t, filterGroupsStateProvider);
    add(t, proxiesListStateProvider);
    add(t, proxiesTabStateProvider);
    add(t, proxiesTabControllerStateProvider);
    add(t, proxiesColumnsProvider);
    add(t, unfoldSetProvider);
    add(t, selectedMapProvider);
    add(t, proxyNameProvider);
    add(t, selectedProxyNameProvider);
    add(t, realSelectedProxyStateProvider);
    add(t, realTestUrlProvider);
    add(t, delayProvider);
    add(t, proxyDescProvider);
    add(t, needUpdateGroupsProvider);
}

} // namespace quorvel::providers::qml::registry
