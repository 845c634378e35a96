pragma Singleton
import QtQuick
import Quorvel.Widgets

// The entry points of pages and sheets. Each returns a PendingResult that settles with the
// value the page or sheet is closed with (undefined when closed by a back, a barrier tap or
// without a value).
//   push(context, page, props)        a full page on the CommonNavigator nearest to `context`
//   pop(context, result)              closes the nearest route (sheet or page) of `context`
//   showSheet(context, content, {maxWidth, isScrollControlled, backgroundColor, props})
//   showExtend(context, content, {maxWidth, blur, forceFull, props})
//   showDialog(context, content, {props, blur, dismissible})   blurred unless blur is false
//   safeNestedPop(context, result)    what a sheet's close button does
// `page`/`content` is a Component (or a URL for push); `props` are set on the made item.
// The view mode is read once per call from `mobileView`, which the application shell binds
// to its mobile-view flag: mobile pages move with the shared-axis slide and secondary
// screens are bottom sheets; desktop pages fade over 200 ms and secondary screens are side
// sheets over a dimmed, blurred page.
QtObject {
    id: nav
    property bool mobileView: false
    property Component resultComponent: Component { PendingResult {} }
    // Made by URL, not as inline types: a singleton that names the module's types in its
    // own body forms a load cycle with them. Each is made when first opened: the routes'
    // effect module would otherwise load with the first screen.
    property var routeComponents: ({})
    function routeComponent(name) {
        if (!routeComponents[name])
            routeComponents[name] = Qt.createComponent("qrc:/Quorvel/Widgets/" + name + ".qml")
        return routeComponents[name]
    }

    // The CommonNavigator that holds `item` (the nearest one above it; from inside a sheet,
    // the navigator the sheet was opened from), or null.
    function navigatorOf(item) {
        for (let it = item; it; it = it.parent) {
            if (it.isCommonNavigator === true)
                return it
            if (it.isSheetRoute === true)
                return it.hostNavigator
        }
        return null
    }
    // The nearest route above `item` that can be closed with a value: a sheet or a navigator.
    function routeOf(item) {
        for (let it = item; it; it = it.parent) {
            if (it.isCommonNavigator === true || it.isSheetRoute === true)
                return it
        }
        return null
    }
    // The nearest SheetProvider above `item`, or null (content outside any sheet is a page).
    function sheetOf(item) {
        for (let it = item; it; it = it.parent) {
            if (it.isSheetProvider === true)
                return it
        }
        return null
    }
    function settledNone() {
        const none = nav.resultComponent.createObject(nav)
        none.resolve(undefined)
        return none
    }
    function push(context, page, props) {
        const navigator = navigatorOf(context)
        if (!navigator) {
            console.warn("BaseNavigator.push: no navigator above", context)
            return settledNone()
        }
        return navigator.pushRoute(page, props || {}, nav.mobileView ? "mobile" : "desktop")
    }
    // Closes the nearest route of `context` (the top page of its navigator, or its sheet).
    function pop(context, result) {
        const route = routeOf(context)
        return route ? route.popRoute(result) : false
    }
    function canPop(context) {
        const route = routeOf(context)
        if (!route)
            return false
        return route.isSheetRoute === true || route.depth > 1
    }
    function safeNestedPop(context, result) {
        const provider = sheetOf(context)
        if (provider && typeof provider.nestedPop === "function") {
            provider.nestedPop(result)
            return true
        }
        return pop(context, result)
    }

    // The item whose picture the blur shows: the top-level item that holds `context`
    // (from inside a sheet, what that sheet shows behind itself).
    function backdropOf(context) {
        let last = null
        for (let it = context; it; it = it.parent) {
            if (it.isSheetRoute === true && it.backdropSource)
                return it.backdropSource
            if (it.parent === null)
                return last
            last = it
        }
        return last
    }
    function topItemOf(context) {
        let last = context
        for (let it = context; it && it.parent; it = it.parent)
            last = it.parent
        return last
    }
    // The item that has the keyboard focus now: the control a route is opened from.
    function focusedItemOf(context) {
        const window = context && context.Window ? context.Window.window : null
        return window ? window.activeFocusItem : null
    }
    function openSheet(component, context, content, settings) {
        const result = nav.resultComponent.createObject(nav)
        const sheet = component.createObject(topItemOf(context), Object.assign({
            content: content,
            contentProps: (settings.props || {}),
            hostNavigator: navigatorOf(context),
            result: result,
            opener: focusedItemOf(context),
        }, settings.sheet))
        if (!sheet) {
            result.resolve(undefined)
            return result
        }
        sheet.open()
        return result
    }
    // A side sheet of at most `maxWidth` (360) over the page, blurred when `filter` is on.
    function showModalSideSheet(context, content, settings) {
        const s = settings || {}
        const sheet = {
            maxWidth: s.maxWidth > 0 ? s.maxWidth : 360,
            blur: s.blur !== false,
            backdropSource: s.blur !== false ? backdropOf(context) : null,
            isScrollControlled: s.isScrollControlled === true,
        }
        if (s.backgroundColor !== undefined)
            sheet.backgroundColor = s.backgroundColor
        return openSheet(nav.routeComponent("SideSheetRoute"), context, content, { props: s.props, sheet: sheet })
    }
    function showSheet(context, content, settings) {
        const s = settings || {}
        if (nav.mobileView) {
            const sheet = { isScrollControlled: s.isScrollControlled === true }
            if (s.backgroundColor !== undefined)
                sheet.backgroundColor = s.backgroundColor
            return openSheet(nav.routeComponent("BottomSheetRoute"), context, content, { props: s.props, sheet: sheet })
        }
        // A sheet always blurs what lies behind it; only showExtend can turn that off.
        return showModalSideSheet(context, content, Object.assign({}, s, { blur: true }))
    }
    function showExtend(context, content, settings) {
        const s = settings || {}
        if (nav.mobileView || s.forceFull === true)
            return push(context, nav.routeComponent("ExtendPage"), { pageContent: content, pageProps: s.props || {} })
        return showModalSideSheet(context, content, {
            maxWidth: s.maxWidth, blur: s.blur !== false, props: s.props,
        })
    }
    // A dialog (usually a CommonDialog, or the URL of one) centred over the page, which is
    // dimmed and blurred; { props, blur (default true), dismissible (default true) }.
    function showDialog(context, content, settings) {
        const s = settings || {}
        return openSheet(nav.routeComponent("DialogRoute"), context, content, { props: s.props, sheet: {
            blur: s.blur !== false,
            backdropSource: s.blur !== false ? backdropOf(context) : null,
            dismissible: s.dismissible !== false,
        } })
    }
}
