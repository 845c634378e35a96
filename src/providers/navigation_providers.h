// The main navigation: the fixed table of pages, which of them the side bar or
// the bottom bar offers at the present width, the page on display among them,
// and the pages of the settings hub's "More" list.
#pragma once

#include "providers/derived_state.h"

#include "models/view_state.h"

namespace quorvel::providers {

/// The table of the main pages. Builders stay empty here: the page of a label
/// is a QML component chosen by the home page, so equal flags give equal lists.
class Navigation
{
public:
    /// The nine items in their fixed order; `proxiesOffered` puts the proxies
    /// page in the bars, `logsOffered` (the openLogs setting) the logs page in
    /// the "More" list.
    [[nodiscard]] QList<models::NavigationItem> getItems(bool proxiesOffered, bool logsOffered) const;
};

/// The process-wide table, made on first use.
[[nodiscard]] const Navigation &navigation();

/// The bars' mode at a view width: desktop above 600 (or when the width is not
/// yet known), mobile otherwise.
[[nodiscard]] models::NavigationItemMode navigationModeOf(double viewWidth);
/// The items whose modes contain `mode`, in order.
[[nodiscard]] QList<models::NavigationItem> itemsForMode(const QList<models::NavigationItem> &items,
                                                         models::NavigationItemMode mode);

models::NavigationItemsState navigationItemsState(st::Ref &ref);
models::NavigationItemsState currentNavigationItemsState(st::Ref &ref);
models::NavigationState navigationState(st::Ref &ref);
models::MoreToolsSelectorState moreToolsSelectorState(st::Ref &ref);

extern const st::Computed<models::NavigationItemsState> navigationItemsStateProvider;
extern const st::Computed<models::NavigationItemsState> currentNavigationItemsStateProvider;
extern const st::Computed<models::NavigationState> navigationStateProvider;
extern const st::Computed<models::MoreToolsSelectorState> moreToolsSelectorStateProvider;

} // namespace quorvel::providers
