import QtQuick
import QtQuick.Controls
import Quorvel.Widgets

// A page stack whose pushes return results and whose pages go back through the
// BackDispatcher. Pages are pushed with BaseNavigator.push; the transition of each push is
// chosen by the caller ("mobile": horizontal shared axis; "desktop": 200-ms linear fade) and
// kept for that page's pop.
StackView {
    id: view
    readonly property bool isCommonNavigator: true
    property ColorScheme scheme: Theme.scheme
    // route records, bottom to top: { item, result, backId, mode }
    property var routes: []
    property string transitionMode: "desktop"

    function pushRoute(page, props, mode) {
        transitionMode = mode
        const item = view.push(page, props)
        const result = resultComponent.createObject(view)
        if (!item) {
            result.resolve(undefined)
            return result
        }
        const route = { item: item, result: result, backId: 0, mode: mode }
        route.backId = BackDispatcher.push(function() { return view.popRoute(undefined, item) }, item)
        routes = routes.concat([route])
        return result
    }
    // Pops the top page with `result`; with `onlyItem`, only when that page is the top one.
    function popRoute(result, onlyItem) {
        if (routes.length === 0 || depth <= 1)
            return false
        const route = routes[routes.length - 1]
        if (onlyItem !== undefined && route.item !== onlyItem)
            return false
        routes = routes.slice(0, routes.length - 1)
        BackDispatcher.remove(route.backId)
        transitionMode = route.mode
        view.pop()
        route.result.resolve(result)
        return true
    }

    Component { id: resultComponent; PendingResult {} }

    pushEnter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: view.transitionMode === "mobile" ? 300 : 200
            easing.type: view.transitionMode === "mobile" ? Easing.BezierSpline : Easing.Linear
            easing.bezierCurve: Motion.fastOutSlowIn }
        NumberAnimation { property: "x"; from: view.transitionMode === "mobile" ? 30 : 0; to: 0; duration: 300
            easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.fastOutSlowIn }
    }
    pushExit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: view.transitionMode === "mobile" ? 0 : 1; duration: view.transitionMode === "mobile" ? 300 : 200 }
        NumberAnimation { property: "x"; from: 0; to: view.transitionMode === "mobile" ? -30 : 0; duration: 300
            easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.fastOutSlowIn }
    }
    popEnter: Transition {
        NumberAnimation { property: "opacity"; from: view.transitionMode === "mobile" ? 0 : 1; to: 1; duration: view.transitionMode === "mobile" ? 300 : 200 }
        NumberAnimation { property: "x"; from: view.transitionMode === "mobile" ? -30 : 0; to: 0; duration: 300
            easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.fastOutSlowIn }
    }
    popExit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: view.transitionMode === "mobile" ? 300 : 200 }
        NumberAnimation { property: "x"; from: 0; to: view.transitionMode === "mobile" ? 30 : 0; duration: 300
            easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.fastOutSlowIn }
    }
}
