import QtQuick
import QtTest
import Quorvel.Widgets

Item {
    id: root
    width: 600
    height: 800

    Component {
        id: dismissibleComponent
        ExternalDismissible {
            width: 200
            property int count: 0
            onDismissed: count++
            Rectangle { width: 200; height: 40; color: "red" }
        }
    }
    Component {
        id: gestureComponent
        EffectGestureDetector {
            property int presses: 0
            onLongPressed: presses++
            Rectangle { width: 100; height: 100; color: "blue" }
        }
    }
    Component {
        id: sectionComponent
        SettingsSection { title: "Empty" }
    }
    Component {
        id: selectableComponent
        SelectedDecorationListItem {
            width: 300
            title: "row"
            property int toggles: 0
            property int opens: 0
            onSelectionToggled: toggles++
            onOpened: opens++
        }
    }
    Component {
        id: fadeComponent
        FadeBox {
            width: 100
            height: 100
            Component { id: red; Rectangle { objectName: "red"; width: 10; height: 10 } }
            Component { id: green; Rectangle { objectName: "green"; width: 20; height: 20 } }
            sourceComponent: red
            function swap() { sourceComponent = green }
        }
    }
    Component {
        id: scaffoldComponent
        CommonScaffold {
            width: 400
            height: 400
            title: "Scroll"
            scrollTarget: list
            floatingActionButton: CommonFloatingActionButton { label: "Add" }
            ListView {
                id: list
                anchors.fill: parent
                model: 100
                delegate: Item { width: 400; height: 40 }
            }
            property alias list: list
        }
    }
    Component {
        id: toEndComponent
        Item {
            id: holder
            width: 200
            height: 200
            property alias list: list
            property alias box: box
            property int cancels: 0
            ListView {
                id: list
                anchors.fill: parent
                model: box.dataSource.length
                delegate: Item { width: 200; height: 40 }
            }
            ScrollToEndBox {
                id: box
                target: list
                enable: true
                dataSource: [1, 2, 3, 4, 5, 6, 7, 8]
                onCancelToEnd: holder.cancels++
            }
        }
    }

    TestCase {
        name: "Effects"
        when: windowShown

        function test_dismissOnceAndReport() {
            const d = createTemporaryObject(dismissibleComponent, root)
            compare(d.implicitHeight, 40)
            d.dismiss = true
            wait(120) // 30 % of 400 ms: moved right, not yet collapsing
            verify(d.progress > 0.2)
            verify(d.slide > 0)
            d.dismiss = false
            d.dismiss = true // a second request while running is ignored
            tryCompare(d, "count", 1, 1000)
            compare(d.implicitHeight, 0)
            wait(100)
            compare(d.count, 1)
        }

        function test_resizeEffectFadesFirst() {
            const d = createTemporaryObject(dismissibleComponent, root, { effect: "resize" })
            d.progress = 0.6
            compare(d.fade, 1)
            d.progress = 0.15
            compare(d.sizeFactor, 1)
            d.progress = 0.3
            verify(d.sizeFactor < 1)
        }

        function test_longPressShrinks() {
            const g = createTemporaryObject(gestureComponent, root)
            mouseClick(g)
            compare(g.presses, 0)
            verify(!g.shrunk)
            mousePress(g)
            tryCompare(g, "shrunk", true, 2000)
            compare(g.presses, 1)
            mouseRelease(g)
            compare(g.shrunk, false)
        }

        function test_emptySectionShowsNothing() {
            const s = createTemporaryObject(sectionComponent, root)
            verify(!s.visible)
        }

        function test_selectionModeToggles() {
            const r = createTemporaryObject(selectableComponent, root)
            mouseClick(r, 20, r.height / 2)
            compare(r.opens, 1)
            r.isSelecting = true
            mouseClick(r, 20, r.height / 2)
            compare(r.toggles, 1)
            compare(r.opens, 1)
        }

        function test_fadeBoxSwaps() {
            const f = createTemporaryObject(fadeComponent, root)
            tryVerify(() => f.item && f.item.objectName === "red")
            f.swap()
            tryVerify(() => f.item && f.item.objectName === "green")
            tryCompare(f.item.parent, "opacity", 1, 1000)
        }

        function test_fabFoldsWhileScrollingDown() {
            const s = createTemporaryObject(scaffoldComponent, root)
            verify(s.fabExtended)
            s.list.contentY = 200
            verify(!s.fabExtended)
            s.list.contentY = 100
            verify(s.fabExtended)
        }

        function test_scrollToEndOnNewItem() {
            const t = createTemporaryObject(toEndComponent, root)
            tryCompare(t.list, "contentY", 320 - 200, 1000)
            t.box.dataSource = [1, 2, 3, 4, 5, 6, 7, 8] // equal: nothing to do
            t.box.dataSource = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10]
            tryCompare(t.list, "contentY", 400 - 200, 1000)
            compare(t.cancels, 0)
            tryCompare(t.box, "fastToEnd", false)
            mousePress(t.list, 100, 50)
            for (let y = 60; y <= 150; y += 10)
                mouseMove(t.list, 100, y, 10)
            mouseRelease(t.list, 100, 150)
            verify(t.cancels > 0)
        }
    }
}
