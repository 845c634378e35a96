#include "providers/navigation_providers.h"

#include <cmath>

namespace quorvel::providers {

using models::NavigationItem;
using models::NavigationItemMode;
using models::PageLabel;

namespace {

NavigationItem item(PageLabel label, const char *icon, bool keep, QList<NavigationItemMode> modes,
                    std::optional<QString> description = std::nullopt)
{
    NavigationItem out;
    out.icon = QString::fromLatin1(icon);
    out.label = label;
    out.description = std::move(description);
    out.keep = keep;
    out.modes = std::move(modes);
    return out;
}

} // namespace

QList<NavigationItem> Navigation::getItems(bool proxiesOffered, bool logsOffered) const
{
    using M = NavigationItemMode;
    const QList<M> none;
    return {
        item(PageLabel::dashboard, "shield_outlined", false, {M::mobile, M::desktop}),
        item(PageLabel::proxies, "article", true, proxiesOffered ? QList<M>{M::mobile, M::desktop} : none),
        item(PageLabel::shop, "storefront_outlined", true, {M::desktop, M::mobile}),
        item(PageLabel::profiles, "folder", true, none),
        item(PageLabel::requests, "view_timeline", true, {M::more}, QStringLiteral("requestsDesc")),
        item(PageLabel::connections, "ballot", true, {M::more}, QStringLiteral("connectionsDesc")),
        item(PageLabel::resources, "storage", true, {M::more}, QStringLiteral("resourcesDesc")),
        item(PageLabel::logs, "adb", true, logsOffered ? QList<M>{M::more} : none, QStringLiteral("logsDesc")),
        item(PageLabel::tools, "person", true, {M::desktop, M::mobile}),
    };
}

const Navigation &navigation()
{
    static const Navigation instance;
    return instance;
}

NavigationItemMode navigationModeOf(double viewWidth)
{
    return std::isnan(viewWidth) || viewWidth > 600 ? NavigationItemMode::desktop : NavigationItemMode::mobile;
}

QList<NavigationItem> itemsForMode(const QList<NavigationItem> &items, NavigationItemMode mode)
{
    QList<NavigationItem> out;
    for (const auto &i : items) {
        if (i.modes.contains(mode))
            out.append(i);
    }
    return out;
}

models::NavigationItemsState navigationItemsState(st::Ref &ref)
{
    const bool logsOffered = ref.watch(st::select(appSettingProvider, &models::AppSettingProps::openLogs));
    const bool hasProfiles = ref.watch(
        st::select(profilesProvider, [](const QList<models::Profile> &profiles) { return !profiles.isEmpty(); }));
    const bool hasGroups = ref.watch(
        st::select(currentGroupsStateProvider, [](const models::GroupsState &s) { return !s.value.isEmpty(); }));
    const bool started = ref.watch(initProvider);
    // Before start-up has finished no group can be known, so a profile stands in for them.
    const bool proxiesOffered = started ? hasGroups : hasProfiles;
    return {navigation().getItems(proxiesOffered, logsOffered)};
}

models::NavigationItemsState currentNavigationItemsState(st::Ref &ref)
{
    const auto mode = navigationModeOf(ref.watch(viewWidthProvider));
    return {itemsForMode(ref.watch(navigationItemsStateProvider).value, mode)};
}

models::NavigationState navigationState(st::Ref &ref)
{
    return models::NavigationState::make(
        ref.watch(currentPageLabelProvider), ref.watch(currentNavigationItemsStateProvider).value,
        ref.watch(viewModeProvider), ref.watch(st::select(appSettingProvider, &models::AppSettingProps::locale)));
}

models::MoreToolsSelectorState moreToolsSelectorState(st::Ref &ref)
{
    return {ref.watch(st::select(navigationItemsStateProvider, [](const models::NavigationItemsState &s) {
        return itemsForMode(s.value, NavigationItemMode::more);
    }))};
}

const st::Computed<models::NavigationItemsState> navigationItemsStateProvider{
    "navigationItemsStateProvider", Lifetime::AutoDispose, navigationItemsState};
const st::Computed<models::NavigationItemsState> currentNavigationItemsStateProvider{
    "currentNavigationItemsStateProvider", Lifetime::AutoDispose, currentNavigationItemsState};
const st::Computed<models::NavigationState> navigationStateProvider{"navigationStateProvider",
                                                                    Lifetime::AutoDispose, navigationState};
const st::Computed<models::MoreToolsSelectorState> moreToolsSelectorStateProvider{
    "moreToolsSelectorStateProvider", Lifetime::AutoDispose, moreToolsSelectorState};

} // namespace quorvel::providers
