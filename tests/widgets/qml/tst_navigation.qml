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
        id: rtlNavComponent
        CommonNavigator {
            anchors.fill: parent
            LayoutMirroring.enabled: true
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
        function test_desktop_fades_mobile_slides_data() {
            return [{ tag: "desktop", mobile: false }, { tag: "mobile", mobile: true }]
        }
        function test_desktop_fades_mobile_slides(data) {
            const nav = createTemporaryObject(navComponent, root)
            BaseNavigator.mobileView = data.mobile
            BaseNavigator.push(nav.currentItem, pageComponent)
            BaseNavigator.mobileView = false
            const page = nav.currentItem
            let sawFade = false
            let sawMove = false
            tryVerify(() => {
                if (page.opacity > 0.05 && page.opacity < 0.95)
                    sawFade = true
                if (page.x !== 0)
                    sawMove = true
                return !nav.busy
            }, 2000)
            verify(sawFade)
            compare(sawMove, data.mobile)
            compare(page.opacity, 1)
            compare(page.x, 0)
        }
        // The paged transition's edge shadow sits outside the page's leading edge: its left
        // edge, or its right edge for right-to-left text, where the page also comes from.
        function test_edge_shadow_follows_text_direction_data() {
            return [{ tag: "left-to-right", rtl: false }, { tag: "right-to-left", rtl: true }]
        }
        function test_edge_shadow_follows_text_direction(data) {
            const nav = createTemporaryObject(data.rtl ? rtlNavComponent : navComponent, root)
            nav.pushRoute(pageComponent, {}, "fadeAndSlide")
            const page = nav.currentItem
            const shadow = findChild(nav, "edgeShadow")
            let checked = 0
            tryVerify(() => {
                if (shadow.visible && page.x !== 0) {
                    compare(page.x < 0, data.rtl, "the page comes from the leading side")
                    compare(shadow.x, data.rtl ? page.x + page.width : page.x - shadow.width)
                    compare(shadow.width, Math.round(nav.width * 0.05))
                    checked++
                }
                return !nav.busy
            }, 2000)
            verify(checked > 0, "the shadow showed while the page moved")
            const dark = shadow.gradient.stops[data.rtl ? 0 : 1].color
            const clear = shadow.gradient.stops[data.rtl ? 1 : 0].color
            fuzzyCompare(dark.a, 4 / 255, 0.002)
            compare(clear.a, 0)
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

    Component {
        id: containerNav
        CommonNavigator {
            anchors.fill: parent
            initialItem: Rectangle {
                color: "white"
                property alias oc: oc
                OpenContainer {
                    id: oc
                    x: 100
                    y: 200
                    width: 300
                    height: 56
                    property var lastResult: "none"
                    property int closes: 0
                    onClosed: result => { lastResult = result; closes++ }
                    closedComponent: Rectangle { color: "green" }
                    openComponent: Rectangle { objectName: "openedPage"; color: "yellow" }
                }
            }
        }
    }

    TestCase {
        name: "OpenContainer"
        when: windowShown

        function findAll(item, name, out) {
            if (!item)
                return out
            if (item.objectName === name)
                out.push(item)
            for (let i = 0; i < item.children.length; ++i)
                findAll(item.children[i], name, out)
            return out
        }

        function test_grows_from_row_and_shrinks_back() {
            const nav = createTemporaryObject(containerNav, root)
            const oc = nav.currentItem.oc
            mouseClick(oc)
            compare(nav.depth, 2)
            const page = nav.currentItem
            // Measured at once: the container starts at the row's rectangle.
            compare(page.beginRect, Qt.rect(100, 200, 300, 56))
            verify(oc.hasPlaceholder)
            tryVerify(() => page.t === 1, 1000)
            tryVerify(() => !oc.isVisible && !oc.hasPlaceholder)
            const box = findAll(page, "containerBox", [])[0]
            compare(box.width, nav.width)
            compare(box.height, nav.height)
            keyClick(Qt.Key_Escape)
            verify(page.closing)
            tryVerify(() => oc.isVisible && !oc.hasPlaceholder, 1000)
            tryVerify(() => oc.closes === 1)
            compare(oc.lastResult, undefined)
            tryCompare(nav, "depth", 1)
        }
        function test_close_with_value() {
            const nav = createTemporaryObject(containerNav, root)
            const oc = nav.currentItem.oc
            oc.openContainer()
            const page = nav.currentItem
            tryVerify(() => page.t === 1, 1000)
            const opened = findAll(page, "openedPage", [])[0]
            verify(BaseNavigator.pop(opened, "done"))
            tryVerify(() => oc.lastResult === "done", 1000)
        }
        function test_page_is_invisible_for_the_first_fifth() {
            const nav = createTemporaryObject(containerNav, root)
            const oc = nav.currentItem.oc
            oc.openContainer()
            const page = nav.currentItem
            const layer = findAll(page, "containerOpenLayer", [])[0]
            page.t = 0.15
            compare(layer.opacity, 0)
            tryVerify(() => page.t === 1, 1000)
            compare(layer.opacity, 1)
        }
    }
}
