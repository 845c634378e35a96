// Registry entries: the database-backed lists and the derived profile, override and setup state.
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

void addListsAndProfiles(Table &t)
{
    // database-backed lists
    add(t, profilesProvider);
    add(t, scriptsProvider);
    add(t, scriptProvider);
    add(t, globalRulesProvider);
    add(t, profileAddedRulesProvider);
    add(t, profileCustomRulesProvider);
    add(t, profileDisabledRuleIdsProvider, Ids::text);
    add(t, proxyGroupsProvider);
    add(t, customRulesCountProvider);
    add(t, proxyGroupsCountProvider);
    // derived profile, override and setup state
    add(t, currentProfileProvider);
    add(t, profileProvider);
    add(t, profilesStateProvider);
    add(t, overwriteTypeProvider);
    add(t, clashConfigProvider);
    add(t, customOverwriteDateProvider);
    add(t, customOverwriteTargetIsValidProvider);
    add(t, customOverwriteProxyProviderIsValidProvider);
    add(t, customOverwriteUseIsValidProvider);
    add(t, customOverwriteProxiesIsValidProvider);
    add(t, customOverwriteGroupIsValidProvider);
    add(t, setupStateProvider);
    add(t, proxyGroupProvider);
    add(t, ruleProvider);
}

} // namespace quorvel::providers::qml::registry
