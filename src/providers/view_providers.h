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

extern const st::NotifierProvider<ViewSizeNotifier> viewSizeProvider;
extern const st::NotifierProvider<SideWidth> sideWidthProvider;
extern const st::NotifierProvider<CurrentPageLabel> currentPageLabelProvider;
extern const st::NotifierProvider<BackBlock> backBlockProvider;
extern const st::NotifierProvider<SystemUiOverlayStyleState> systemUiOverlayStyleStateProvider;
extern const st::NotifierFamily<Query, models::QueryTag> queryProvider;
extern const st::NotifierFamily<Items, QString> itemsProvider;
extern const st::NotifierFamily<Item, QString> itemProvider;

/// At most 600 wide is mobile, at most 840 laptop, wider (or not a number) desktop.
models::ViewMode viewModeOf(double width);

extern const st::Computed<double> viewWidthProvider;
extern const st::Computed<models::ViewMode> viewModeProvider;
extern const st::Computed<bool> isMobileViewProvider;

} // namespace quorvel::providers
