import QtQuick
import Quorvel.Widgets

// The transparent route of a popup: the page stays visible; the popup's top-right corner sits
// at the anchor point (moved 48 right and 8 up), kept 16 from the right and bottom edges
// and inside the window. It grows in over 250 ms along ease-out-back: fading, scaling about
// its top-right corner and dropping 2 % of its height into place; the same way out.
BaseRoute {
    id: route
    property Component popupContent
    property point anchorPoint: Qt.point(0, 0)
    readonly property real curved: Motion.at("easeOutBack", t)
    readonly property point position: holder.item
        ? NavGeometry.popupPosition(Qt.size(width, height), Qt.size(holder.item.implicitWidth, holder.item.implicitHeight),
                                    NavGeometry.popupAnchorPoint(anchorPoint))
        : Qt.point(0, 0)

    rootName: "popupRouteRoot"
    inDuration: 250
    outDuration: 250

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
