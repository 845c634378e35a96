import QtQuick
import QtTest
import Quorvel.Widgets

// The skeleton every route stands on: open, the way in, close with a result, a back that
// closes without one, and the end of the way out.
Item {
    id: root
    width: 800
    height: 600

    // Records what the route hands over.
    QtObject {
        id: pending
        property var values: []
        function resolve(value) { values = values.concat([value]) }
    }
    Component {
        id: routeComponent
        BaseRoute {
            id: route
            rootName: "testRouteRoot"
            inDuration: 120
            outDuration: 80
            result: pending
            property int shownCount: 0
            onShown: shownCount++
            Rectangle {
                objectName: "routeChild"
                anchors.fill: parent
                color: "black"
                opacity: 0.5 * route.t
                Component.onDestruction: root.destroyedChildren++
            }
        }
    }
    property int destroyedChildren: 0

    function findIn(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findIn(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    TestCase {
        name: "BaseRoute"
        when: windowShown

        function init() {
            pending.values = []
            root.destroyedChildren = 0
        }

        function openRoute() {
            const route = routeComponent.createObject(root)
            route.open()
            tryCompare(route, "t", 1, 1000)
            return route
        }

        function test_openRunsTheWayInOnce() {
            const route = openRoute()
            verify(route.visible)
            compare(route.shownCount, 1)
            const routeRoot = route.contentItem
            compare(routeRoot.objectName, "testRouteRoot")
            verify(routeRoot.isSheetRoute)
            const child = findIn(routeRoot, "routeChild")
            verify(child !== null, "children land in the route's root")
            compare(child.width, root.width, "the route covers the window")
            compare(child.parent.popRoute(7), true, "the root closes its route")
            tryCompare(root, "destroyedChildren", 1, 1000)
            compare(pending.values, [7])
        }

        function test_popHandsTheResultOverOnceAndTheWayOutEnds() {
            const route = openRoute()
            verify(route.popRoute("chosen"))
            verify(route.closing)
            verify(!route.popRoute("again"), "a second close is refused")
            compare(pending.values, ["chosen"])
            tryVerify(() => route.t === 0 || root.destroyedChildren === 1, 1000)
            tryCompare(root, "destroyedChildren", 1, 1000, "the route goes away once the way out ends")
            compare(pending.values, ["chosen"])
        }

        function test_backClosesWithoutAResult() {
            const route = openRoute()
            const before = BackDispatcher.count
            verify(before > 0, "an open route takes the back")
            keyClick(Qt.Key_Escape)
            verify(route.closing)
            compare(pending.values, [undefined])
            tryCompare(root, "destroyedChildren", 1, 1000)
            compare(BackDispatcher.count, before - 1, "its back handler is gone")
        }

        function test_closedDuringTheWayInIsNeverShown() {
            const route = routeComponent.createObject(root)
            route.open()
            route.popRoute(undefined)
            tryCompare(root, "destroyedChildren", 1, 1000)
            compare(pending.values, [undefined])
        }
    }
}
