import QtQuick
import QtQuick.Controls
import Quorvel.Widgets

// A page stack whose pushes return results and whose pages go back through the
// BackDispatcher. Pages are pushed with BaseNavigator.push, which picks the transition of
// the view mode; each page keeps its transition for its pop:
//   "desktop"       a linear 200-ms fade in and out, nothing moves;
//   "mobile"        the horizontal shared axis: the new page slides in from the right while
//                   fading in, the old one slides left while fading out (300 ms);
//   "fadeAndSlide"  the paged-sheet transition (400 ms): the new page slides in from the
//                   right along the page-slide curve and becomes visible only towards the
//                   end (ease-in-expo), with a faint edge shadow; the page below moves a third
//                   of its width to the left and fades out quickly. Paged sheets call
//                   pushRoute(page, props, "fadeAndSlide") themselves.
StackView {
    id: view
    readonly property bool isCommonNavigator: true
    property ColorScheme scheme: Theme.scheme
    // route records, bottom to top: { item, result, backId, mode }
    property var routes: []
    property string transitionMode: "desktop"
    readonly property bool desktop: transitionMode === "desktop"
    readonly property bool mobile: transitionMode === "mobile"
    readonly property bool paged: transitionMode === "fadeAndSlide"
    // OpenContainer pages draw their own transition; the page below stays while it runs.
    readonly property bool container: transitionMode === "container"
    readonly property int duration: desktop ? 200 : (mobile ? 300 : 400)
    // Right-to-left text mirrors every sideways offset and the edge shadow.
    readonly property real sign: LayoutMirroring.enabled ? -1 : 1

    function pushRoute(page, props, mode) {
        transitionMode = mode
        const result = resultComponent.createObject(view)
        // The route's back handler goes below everything its page enables while it is made
        // (a CommonPopScope in the page must be asked first).
        const route = { item: null, result: result, backId: 0, mode: mode }
        route.backId = BackDispatcher.push(function() {
            return route.item !== null && view.popRoute(undefined, route.item)
        }, view)
        const item = view.push(page, props)
        if (!item) {
            BackDispatcher.remove(route.backId)
            result.resolve(undefined)
            return result
        }
        route.item = item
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
    readonly property Transition containerHold: Transition { PauseAnimation { duration: 300 } }

    // The page's edge shadow of the paged transition: 5 % of the page wide, outside its
    // leading edge (the left one, the right one for right-to-left text), black at alpha 4
    // fading out away from the page; shown from the half of the entrance on.
    Rectangle {
        objectName: "edgeShadow"
        z: 1000
        visible: view.paged && view.busy && view.currentItem !== null
                 && Math.abs(view.currentItem.x) < view.width && view.currentItem.opacity >= 0.037
        x: view.currentItem ? (view.sign > 0 ? view.currentItem.x - width : view.currentItem.x + view.currentItem.width) : 0
        width: Math.round(view.width * 0.05)
        height: view.height
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: view.sign > 0 ? "transparent" : Qt.rgba(0, 0, 0, 4 / 255) }
            GradientStop { position: 1; color: view.sign > 0 ? Qt.rgba(0, 0, 0, 4 / 255) : "transparent" }
        }
    }

    pushEnter: container ? containerHold : pushEnterNormal
    readonly property Transition pushEnterNormal: Transition {
        NumberAnimation {
            property: "opacity"; from: 0; to: 1; duration: view.duration
            easing.type: view.desktop ? Easing.Linear : Easing.BezierSpline
            easing.bezierCurve: view.paged ? Motion.easeInExpo : Motion.fastOutSlowIn
        }
        NumberAnimation {
            property: "x"; from: view.sign * (view.desktop ? 0 : (view.paged ? view.width : 30)); to: 0; duration: view.duration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: view.paged ? Motion.pageSlide : Motion.fastOutSlowIn
        }
    }
    pushExit: container ? containerHold : pushExitNormal
    readonly property Transition pushExitNormal: Transition {
        NumberAnimation {
            property: "opacity"; from: 1; to: view.desktop ? 1 : 0; duration: view.duration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: view.paged ? NavGeometry.curvePoints("easeOutExpo") : Motion.fastOutSlowIn
        }
        NumberAnimation {
            property: "x"; from: 0; to: view.sign * (view.desktop ? 0 : (view.paged ? -view.width / 3 : -30)); duration: view.duration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: view.paged ? NavGeometry.curvePoints("linearToEaseOut") : Motion.fastOutSlowIn
        }
    }
    popEnter: container ? containerHold : popEnterNormal
    readonly property Transition popEnterNormal: Transition {
        NumberAnimation {
            property: "opacity"; from: view.desktop ? 1 : 0; to: 1; duration: view.duration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: view.paged ? NavGeometry.curvePoints("easeOutExpo", true) : Motion.fastOutSlowIn
        }
        NumberAnimation {
            property: "x"; from: view.sign * (view.desktop ? 0 : (view.paged ? -view.width / 3 : -30)); to: 0; duration: view.duration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: view.paged ? NavGeometry.curvePoints("easeInToLinear", true) : Motion.fastOutSlowIn
        }
    }
    popExit: container ? containerHold : popExitNormal
    readonly property Transition popExitNormal: Transition {
        NumberAnimation {
            property: "opacity"; from: 1; to: 0; duration: view.duration
            easing.type: view.desktop ? Easing.Linear : Easing.BezierSpline
            easing.bezierCurve: view.paged ? NavGeometry.curvePoints("easeInExpo", true) : Motion.fastOutSlowIn
        }
        NumberAnimation {
            property: "x"; from: 0; to: view.sign * (view.desktop ? 0 : (view.paged ? view.width : 30)); duration: view.duration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: view.paged ? Motion.pageSlide : Motion.fastOutSlowIn
        }
    }
}
