import QtQuick
import QtTest
import Quorvel.App
import Quorvel.Widgets

// Back to the first route, as the actions ask after a profile is added: over a pushed page
// a sheet (a side sheet on a wide window, a bottom sheet in the mobile view) and a dialog
// over the sheet are open; every one of them closes, topmost first, the page is popped,
// each hands an empty result over, and nothing is left to pop.
Item {
    id: root
    width: 1000
    height: 700

    Component {
        id: navComponent
        CommonNavigator {
            anchors.fill: parent
            initialItem: Rectangle { objectName: "firstPage"; color: "white" }
        }
    }
    Component { id: routesComponent; RootRoutes {} }
    Component { id: pageComponent; Rectangle { objectName: "pushedPage"; color: "grey" } }
    Component { id: sheetContent; AdaptiveSheetScaffold { objectName: "sheetContent"; title: "Add" } }
    Component {
        id: dialogContent
        CommonDialog {
            objectName: "routeDialog"
            title: "Question"
            content: Text { text: "Body" }
        }
    }

    function findAll(item, name, out) {
        if (!item)
            return out
        if (item.objectName === name)
            out.push(item)
        for (let i = 0; i < item.children.length; ++i)
            findAll(item.children[i], name, out)
        return out
    }

    TestCase {
        name: "RootRoutes"
        when: windowShown

        function cleanup() {
            BaseNavigator.mobileView = false
            while (BackDispatcher.count > 0 && BackDispatcher.dispatch()) {}
            tryVerify(() => findAll(root.Window.window.contentItem, "sheetContent", []).length === 0, 2000)
        }

        function test_closesEveryRouteAboveTheFirst_data() {
            return [
                { tag: "wide window: side sheet", mobile: false, sheetPanel: "sideSheetPanel" },
                { tag: "mobile view: bottom sheet", mobile: true, sheetPanel: "bottomSheetPanel" },
            ]
        }
        function test_closesEveryRouteAboveTheFirst(data) {
            const nav = createTemporaryObject(navComponent, root)
            const routes = createTemporaryObject(routesComponent, root, { pages: nav })
            const scene = root.Window.window.contentItem
            verify(!routes.canPop())
            BaseNavigator.mobileView = data.mobile

            const settled = []
            BaseNavigator.push(nav.currentItem, pageComponent).then(v => settled.push(["page", v]))
            tryCompare(nav, "depth", 2)
            verify(routes.canPop())
            BaseNavigator.showSheet(nav.currentItem, sheetContent).then(v => settled.push(["sheet", v]))
            tryVerify(() => findAll(scene, "sheetContent", []).length === 1, 2000)
            compare(routes.openRoutes().length, 1)
            const inSheet = findAll(scene, "sheetContent", [])[0]
            BaseNavigator.showDialog(inSheet, dialogContent).then(v => settled.push(["dialog", v]))
            tryVerify(() => findAll(scene, "routeDialog", []).length === 1, 2000)
            compare(routes.openRoutes().length, 2)
            verify(findAll(scene, data.sheetPanel, []).length > 0, "the sheet is a " + data.sheetPanel)

            routes.popUntilFirst()
            compare(nav.depth, 1)
            // Results are handed over on the next turn of the event loop, in the order of closing.
            tryVerify(() => settled.length === 3)
            compare(settled.map(s => s[0]), ["dialog", "sheet", "page"])
            compare(settled.map(s => s[1]), [undefined, undefined, undefined])
            tryVerify(() => findAll(scene, "routeDialog", []).length === 0
                      && findAll(scene, "sheetContent", []).length === 0, 2000)
            compare(routes.openRoutes().length, 0)
            verify(!routes.canPop())
            compare(nav.currentItem.objectName, "firstPage")
        }
    }
}
