import QtQuick
import QtTest
import Quorvel.Widgets

Item {
    id: root
    width: 800
    height: 600

    Component {
        id: pageComponent
        Rectangle { property string label; color: "white" }
    }
    Component {
        id: navComponent
        CommonNavigator {
            anchors.fill: parent
            initialItem: Rectangle { objectName: "home"; color: "grey" }
        }
    }
    Component {
        id: handlerComponent
        BackHandler {
            property int hits: 0
            property int lastSource: -1
            onActivated: source => { hits++; lastSource = source }
        }
    }

    TestCase {
        name: "BackDispatcher"
        when: windowShown

        function test_top_handler_takes_each_source_data() {
            return [
                { tag: "escape", key: Qt.Key_Escape, mods: Qt.NoModifier, source: BackDispatcher.EscapeKey },
                { tag: "alt-left", key: Qt.Key_Left, mods: Qt.AltModifier, source: BackDispatcher.AltLeft },
            ]
        }
        function test_top_handler_takes_each_source(data) {
            const lower = createTemporaryObject(handlerComponent, root)
            const upper = createTemporaryObject(handlerComponent, root)
            verify(upper.active)
            verify(!lower.active)
            keyClick(data.key, data.mods)
            compare(upper.hits, 1)
            compare(upper.lastSource, data.source)
            compare(lower.hits, 0)
            upper.enabled = false
            verify(lower.active)
            keyClick(data.key, data.mods)
            compare(lower.hits, 1)
            compare(upper.hits, 1)
        }
        function test_mouse_back_button() {
            const h = createTemporaryObject(handlerComponent, root)
            mouseClick(root, 10, 10, Qt.BackButton)
            compare(h.hits, 1)
            compare(h.lastSource, BackDispatcher.MouseBack)
        }
        function test_plain_left_and_other_keys_pass() {
            const h = createTemporaryObject(handlerComponent, root)
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Escape, Qt.ShiftModifier)
            mouseClick(root, 10, 10, Qt.LeftButton)
            compare(h.hits, 0)
        }
        function test_function_handler_can_decline() {
            const h = createTemporaryObject(handlerComponent, root)
            let asked = 0
            const id = BackDispatcher.push(function(source) { asked++; return false })
            verify(!h.active)
            keyClick(Qt.Key_Escape)
            compare(asked, 1)
            compare(h.hits, 1)
            BackDispatcher.remove(id)
            verify(h.active)
        }
        function test_destroyed_handler_leaves_stack() {
            const before = BackDispatcher.count
            const h = handlerComponent.createObject(root)
            compare(BackDispatcher.count, before + 1)
            h.destroy()
            tryCompare(BackDispatcher, "count", before)
        }
    }

    TestCase {
        name: "Navigator"
        when: windowShown

        function test_push_pop_resolves_with_result() {
            const nav = createTemporaryObject(navComponent, root)
            const child = nav.initialItem
            let got = "pending"
            BaseNavigator.push(nav.currentItem, pageComponent, { label: "a" }).then(v => { got = v })
            compare(nav.depth, 2)
            compare(nav.currentItem.label, "a")
            verify(BaseNavigator.pop(nav.currentItem, 42))
            tryCompare(nav, "busy", false)
            compare(nav.depth, 1)
            tryVerify(() => got === 42)
        }
        function test_back_pops_top_page_without_result() {
            const nav = createTemporaryObject(navComponent, root)
            let got = "pending"
            let chained = "pending"
            BaseNavigator.push(nav.currentItem, pageComponent).then(v => { got = v; return "next" })
                .then(v => { chained = v })
            tryCompare(nav, "busy", false)
            keyClick(Qt.Key_Escape)
            compare(nav.depth, 1)
            tryVerify(() => got === undefined)
            tryVerify(() => chained === "next")
            // The bare first page is not popped by a back.
            verify(!BackDispatcher.dispatch())
            compare(nav.depth, 1)
        }
        function test_nested_pushes_pop_in_order() {
            const nav = createTemporaryObject(navComponent, root)
            BaseNavigator.push(nav.currentItem, pageComponent, { label: "a" })
            BaseNavigator.push(nav.currentItem, pageComponent, { label: "b" })
            tryCompare(nav, "busy", false)
            compare(nav.depth, 3)
            keyClick(Qt.Key_Left, Qt.AltModifier)
            tryCompare(nav, "busy", false)
            compare(nav.currentItem.label, "a")
            keyClick(Qt.Key_Escape)
            compare(nav.depth, 1)
        }
    }
}
