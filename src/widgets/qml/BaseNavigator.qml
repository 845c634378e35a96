pragma Singleton
import QtQuick
import Quorvel.Widgets

// The one way to push a full page: `BaseNavigator.push(context, page, props)` puts `page`
// (a Component, or a URL) on the CommonNavigator nearest to `context` and returns a
// PendingResult that settles with the value the page is popped with (undefined after a
// back). The view mode is read once per call from `mobileView`, which the application
// shell binds to its mobile-view flag: mobile pages move with the shared-axis slide,
// desktop pages fade in and out over 200 ms.
QtObject {
    id: nav
    property bool mobileView: false
    property Component resultComponent: Component { PendingResult {} }

    // The CommonNavigator that holds `item` (the nearest one above it), or null.
    function navigatorOf(item) {
        for (let it = item; it; it = it.parent) {
            if (it.isCommonNavigator === true)
                return it
        }
        return null
    }
    function push(context, page, props) {
        const navigator = navigatorOf(context)
        if (!navigator) {
            console.warn("BaseNavigator.push: no navigator above", context)
            const none = nav.resultComponent.createObject(nav)
            none.resolve(undefined)
            return none
        }
        return navigator.pushRoute(page, props || {}, nav.mobileView ? "mobile" : "desktop")
    }
    // Pops the page that holds `context` (the top page of its navigator) with `result`.
    function pop(context, result) {
        const navigator = navigatorOf(context)
        return navigator ? navigator.popRoute(result) : false
    }
    function canPop(context) {
        const navigator = navigatorOf(context)
        return navigator ? navigator.depth > 1 : false
    }
}
