// Values that describe the window and the screen in use: the view size and
// its layout class, the sidebar width, the page on display, the back block,
// and the small per-screen slots (search text, selection, item under edit).
#pragma once

#include "providers/runtime_providers.h"

#include <QSet>
#include <QVariant>

namespace quorvel::providers {

class ViewSizeNotifier : public ValueNotifier<models::ViewSize> {};
class SideWidth : public ValueNotifier<double> {};
class CurrentPageLabel : public ValueNotifier<models::PageLabel> {};
class BackBlock : public ValueNotifier<bool>
{
public:
    void backBlock() { setState(true); }
    void unBackBlock() { setState(false); }
};
class SystemUiOverlayStyleState : public ValueNotifier<models::SystemUiOverlayStyle> {};

class Query : public ValueNotifier<QString>
{
public:
    explicit Query(models::QueryTag) {}
};
/// The selected items of one list page; a change assigns a new set.
class Items : public ValueNotifier<QSet<QString>>
{
public:
    explicit Items(const QString &) {}
};
/// The item under edit of one slot, of any type; an invalid variant is none.
class Item : public ValueNotifier<QVariant>
{
public:
    explicit Item(const QString &) {}
};

inline const st::NotifierProvider<ViewSizeNotifier> viewSizeProvider{"viewSizeProvider", Lifetime::KeepAlive};
inline const st::NotifierProvider<SideWidth> sideWidthProvider{"sideWidthProvider", Lifetime::KeepAlive};
inline const st::NotifierProvider<CurrentPageLabel> currentPageLabelProvider{"currentPageLabelProvider",
                                                                            Lifetime::KeepAlive};
inline const st::NotifierProvider<BackBlock> backBlockProvider{"backBlockProvider", Lifetime::KeepAlive};
inline const st::NotifierProvider<SystemUiOverlayStyleState> systemUiOverlayStyleStateProvider{
    "systemUiOverlayStyleStateProvider", Lifetime::KeepAlive};
inline const st::NotifierFamily<Query, models::QueryTag> queryProvider{"queryProvider", Lifetime::AutoDispose};
inline const st::NotifierFamily<Items, QString> itemsProvider{"itemsProvider", Lifetime::AutoDispose};
inline const st::NotifierFamily<Item, QString> itemProvider{"itemProvider", Lifetime::AutoDispose, st::valueEq<QVariant>()};

/// At most 600 wide is mobile, at most 840 laptop, wider (or not a number) desktop.
models::ViewMode viewModeOf(double width);

inline const st::Computed<double> viewWidthProvider{"viewWidthProvider", Lifetime::KeepAlive,
                                                    [](st::Ref &ref) { return ref.watch(viewSizeProvider).width; }};
inline const st::Computed<models::ViewMode> viewModeProvider{
    "viewModeProvider", Lifetime::KeepAlive, [](st::Ref &ref) { return viewModeOf(ref.watch(viewWidthProvider)); }};
inline const st::Computed<bool> isMobileViewProvider{
    "isMobileViewProvider", Lifetime::KeepAlive,
    [](st::Ref &ref) { return ref.watch(viewModeProvider) == models::ViewMode::mobile; }};

} // namespace quorvel::providers
