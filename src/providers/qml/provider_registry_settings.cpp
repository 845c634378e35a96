// Registry entries: the settings and the run-time state.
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

void addSettingsAndRunTime(Table &t)
{
    // settings
    add(t, appSettingProvider);
    add(t, windowSettingProvider);
    add(t, vpnSettingProvider);
    add(t, networkSettingProvider);
    add(t, themeSettingProvider);
    add(t, currentProfileIdProvider, Ids::text);
    add(t, davSettingProvider);
    add(t, overrideDnsProvider);
    add(t, hotKeyActionsProvider);
    add(t, proxiesStyleSettingProvider);
    add(t, patchClashConfigProvider);
    add(t, excludeSSIDsProvider);
    add(t, configProvider);
    // run-time state
    add(t, logsProvider);
    add(t, requestsProvider);
    add(t, trafficsProvider);
    add(t, totalTrafficProvider);
    add(t, groupsProvider);
    add(t, providersProvider);
    add(t, packagesProvider);
    add(t, delayDataSourceProvider);
    add(t, sortNumProvider);
    add(t, coreStatusProvider);
    add(t, runTimeProvider);
    add(t, initProvider);
    add(t, versionProvider);
    add(t, systemBrightnessProvider);
    add(t, localIpProvider);
    add(t, realTunEnableProvider);
    add(t, batteryOptimizationDisableProvider);
    add(t, loadingProvider);
    add(t, isUpdatingProvider);
    add(t, checkIpNumProvider);
    add(t, networkDetectionProvider);
}

} // namespace quorvel::providers::qml::registry
