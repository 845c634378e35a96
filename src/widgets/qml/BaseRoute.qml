import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets

// What every route over the page shares (sheets, dialogs, popups): a modal popup that covers
// the window's overlay, a linear `t` that runs 0 → 1 over `inDuration` once opened and back to
// 0 over `outDuration` when closed, popRoute(value) that hands the result over once and
// closes, a back that closes without a result, and the root item the content's parent chain
// sees as the route. A route adds only its geometry and transition as children (they land in
// that root) and reads `t` through its curve.
T.Popup {
    id: route
    property Item hostNavigator: null
    // Where a blur behind the route reads the page from; null when nothing is blurred.
    property Item backdropSource: null
    // A pending result (resolve(value)), or null.
    property var result: null
    property real t: 0
    property bool closing: false
    property int inDuration: 250
    property int outDuration: 200
    property string rootName: "routeRoot"
    // The item that had the focus when the route opened (null once it is gone): a closed
    // popup hands the focus to the window, and a keyboard user would lose their place.
    property Item opener: null
    default property alias routeData: root.data
    // The way in has ended with the route still open.
    signal shown()

    parent: T.Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    dim: false
    focus: true
    closePolicy: T.Popup.NoAutoClose
    background: null

    // Closes with `value` as the result; false when already closing.
    function popRoute(value) {
        if (closing)
            return false
        closing = true
        if (result)
            result.resolve(value)
        inAnim.stop()
        outAnim.start()
        return true
    }

    // Only when the focus fell back to what holds the opener (the window, or a dialog under
    // this one): a page pushed meanwhile keeps its own.
    function restoreFocus() {
        const window = opener ? opener.Window.window : null
        if (!window || !opener.visible)
            return
        const focused = window.activeFocusItem
        let around = focused === null
        for (let it = opener.parent; it && !around; it = it.parent)
            around = it === focused
        if (around)
            opener.forceActiveFocus()
    }

    onOpened: if (!closing) inAnim.start()
    NumberAnimation {
        id: inAnim
        target: route; property: "t"; to: 1; duration: route.inDuration
        onFinished: if (!route.closing) route.shown()
    }
    NumberAnimation {
        id: outAnim
        target: route; property: "t"; to: 0; duration: route.outDuration
        onFinished: {
            route.close()
            route.restoreFocus()
            route.destroy()
        }
    }
    // A route that must be answered takes the back and keeps itself open, so the page
    // under it does not take the back either.
    property bool backCloses: true
    BackHandler {
        enabled: route.visible && !route.closing
        onActivated: if (route.backCloses) route.popRoute(undefined)
    }

    contentItem: Item {
        id: root
        objectName: route.rootName
        // The route as the content's parent chain sees it (the popup itself is not an Item).
        readonly property bool isSheetRoute: true
        readonly property Item hostNavigator: route.hostNavigator
        readonly property Item backdropSource: route.backdropSource
        function popRoute(value) { return route.popRoute(value) }
    }
}
