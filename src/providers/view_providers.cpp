#include "providers/view_providers.h"

namespace quorvel::providers {

models::ViewMode viewModeOf(double width)
{
    if (width <= 600)
        return models::ViewMode::mobile;
    if (width <= 840)
        return models::ViewMode::laptop;
    return models::ViewMode::desktop;
}

const st::NotifierProvider<ViewSizeNotifier> viewSizeProvider{"viewSizeProvider", Lifetime::KeepAlive};
const st::NotifierProvider<SideWidth> sideWidthProvider{"sideWidthProvider", Lifetime::KeepAlive};
const st::NotifierProvider<CurrentPageLabel> currentPageLabelProvider{"currentPageLabelProvider",
                                                                     Lifetime::KeepAlive};
const st::NotifierProvider<BackBlock> backBlockProvider{"backBlockProvider", Lifetime::KeepAlive};
const st::NotifierProvider<SystemUiOverlayStyleState> systemUiOverlayStyleStateProvider{
    "systemUiOverlayStyleStateProvider", Lifetime::KeepAlive};
const st::NotifierFamily<Query, models::QueryTag> queryProvider{"queryProvider", Lifetime::AutoDispose};
const st::NotifierFamily<Items, QString> itemsProvider{"itemsProvider", Lifetime::AutoDispose};
const st::NotifierFamily<Item, QString> itemProvider{"itemProvider", Lifetime::AutoDispose, st::valueEq<QVariant>()};
const st::Computed<double> viewWidthProvider{"viewWidthProvider", Lifetime::KeepAlive,
                                             [](st::Ref &ref) { return ref.watch(viewSizeProvider).width; }};
const st::Computed<models::ViewMode> viewModeProvider{
    "viewModeProvider", Lifetime::KeepAlive, [](st::Ref &ref) { return viewModeOf(ref.watch(viewWidthProvider)); }};
const st::Computed<bool> isMobileViewProvider{
    "isMobileViewProvider", Lifetime::KeepAlive,
    [](st::Ref &ref) { return ref.watch(viewModeProvider) == models::ViewMode::mobile; }};

} // namespace quorvel::providers
