// Registry entries: the view, navigation and shell state.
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

void addViewState(Table &t)
{
    // view, navigation and shell state
    add(t, viewSizeProvider);
    add(t, viewWidthProvider);
    add(t, isMobileViewProvider);
    add(t, viewModeProvider);
    add(t, sideWidthProvider);
    add(t, currentPageLabelProvider);
    add(t, backBlockProvider);
    add(t, systemUiOverlayStyleStateProvider);
    add(t, queryProvider);
    add(t, itemsProvider);
    add(t, itemProvider);
    add(t, contentWidthProvider);
    add(t, overlayTopOffsetProvider);
    add(t, isStartProvider);
    add(t, suspendProvider);
    add(t, updateParamsProvider);
    add(t, proxyStateProvider);
    add(t, trayStateProvider);
    add(t, checkIpProvider);
    add(t, getHotKeyActionProvider);
    add(t, systemSeedColorProvider);
    add(t, genColorSchemeProvider);
    // navigation
    add(t, navigationItemsStateProvider);
    add(t, currentNavigationItemsStateProvider);
    add(t, navigationStateProvider);
    add(t, moreToolsSelectorStateProvider);
}

} // namespace quorvel::providers::qml::registry
