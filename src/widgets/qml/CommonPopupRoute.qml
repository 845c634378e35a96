import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets

// The transparent route of a popup: the page stays visible; the popup's top-right corner sits
// at the anchor point (moved 48 right and 8 up), kept 16 from the right and bottom edges
// and inside the window. It grows in over 250 ms along ease-out-back: fading, scaling about
// its top-right corner and dropping 2 % of its height into place; the same way out.
T.Popup {
    id: route
    property Item hostNavigator: null
    property Component popupContent
    property point anchorPoint: Qt.point(0, 0)
    property var result: null
    property real t: 0
    property bool closing: false
    readonly property real curved: Motion.at("easeOutBack", t)
    readonly property point position: holder.item
        ? NavGeometry.popupPosition(Qt.size(width, height), Qt.size(holder.item.implicitWidth, holder.item.implicitHeight),
                                    NavGeometry.popupAnchorPoint(anchorPoint))
        : Qt.point(0, 0)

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
    onOpened: inAnim.start()
    NumberAnimation { id: inAnim; target: route; property: "t"; to: 1; duration: 250 }
    NumberAnimation {
        id: outAnim
        target: route; property: "t"; to: 0; duration: 250
        onFinished: { route.close(); route.destroy() }
    }
    BackHandler {
        enabled: route.visible && !route.closing
        onActivated: route.popRoute(undefined)
    }

    contentItem: Item {
        objectName: "popupRouteRoot"
        // The route as the content's parent chain sees it (the popup itself is not an Item).
        readonly property bool isSheetRoute: true
        readonly property Item hostNavigator: route.hostNavigator
        function popRoute(value) { return route.popRoute(value) }
        MouseArea {
            objectName: "popupBarrier"
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onPressed: route.popRoute(undefined)
        }
        Loader {
            id: holder
            objectName: "popupHolder"
            x: route.position.x
            y: route.position.y
            width: item ? item.implicitWidth : 0
            height: item ? item.implicitHeight : 0
            sourceComponent: route.popupContent
            opacity: Math.min(1, Math.max(0, route.curved))
            transform: [
                Scale {
                    origin.x: holder.width
                    origin.y: 0
                    xScale: Math.max(0, route.curved)
                    yScale: Math.max(0, route.curved)
                },
                Translate { y: -0.02 * holder.height * (1 - route.curved) }
            ]
            // Clicks inside the popup do not reach the barrier.
            MouseArea { anchors.fill: parent; z: -1; acceptedButtons: Qt.AllButtons }
        }
    }
}
