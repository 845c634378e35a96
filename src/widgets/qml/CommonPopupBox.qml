import QtQuick
import Quorvel.Widgets

// An anchor (its child, usually an icon button) that opens `popup` next to itself:
// open(offset) places the popup's top-right corner 48 right of and 8 above the anchor's
// top-left corner (plus `offset`), and the popup follows the anchor while it is open.
// open() returns the PendingResult of the popup route.
Item {
    id: box
    property Component popup
    property bool isOpen: false
    property point extraOffset: Qt.point(0, 0)
    property point anchorPoint: Qt.point(0, 0)
    property var route: null
    property Component routeComponent: Component { CommonPopupRoute {} }
    implicitWidth: childrenRect.width
    implicitHeight: childrenRect.height

    function updateOffset() {
        if (!box.Window.window)
            return
        const p = box.mapToItem(null, 0, 0)
        const next = Qt.point(p.x + extraOffset.x, p.y + extraOffset.y)
        if (next.x !== anchorPoint.x || next.y !== anchorPoint.y)
            anchorPoint = next
    }
    function open(offset) {
        extraOffset = offset === undefined ? Qt.point(0, 0) : offset
        updateOffset()
        isOpen = true
        const result = resultHolder.createObject(box)
        route = routeComponent.createObject(BaseNavigator.topItemOf(box), {
            popupContent: box.popup,
            anchorPoint: Qt.binding(() => box.anchorPoint),
            hostNavigator: BaseNavigator.navigatorOf(box),
            result: result,
        })
        result.then(function() { box.isOpen = false; box.route = null })
        const made = route
        box.made.push(made)
        made.closed.connect(() => { box.made = box.made.filter(r => r !== made) })
        route.open()
        return result
    }
    // A route made here lives in this box's context. When the box goes while its route is
    // still on screen (an entry deleted the card the box sits on), the route's animation and
    // handlers lose that context: it would never finish closing and would block the page
    // for good. So it goes with the box.
    property var made: []
    Component.onDestruction: {
        for (const r of made) {
            r.close()
            r.destroy()
        }
    }
    Component { id: resultHolder; PendingResult {} }
    // While open the anchor's place is measured again after every frame that was drawn.
    Connections {
        target: box.isOpen ? box.Window.window : null
        function onAfterAnimating() { box.updateOffset() }
        function onWidthChanged() { box.updateOffset() }
        function onHeightChanged() { box.updateOffset() }
    }
    onXChanged: if (isOpen) updateOffset()
    onYChanged: if (isOpen) updateOffset()
}
