import QtQuick
import QtTest
import Quorvel.Widgets

Item {
    id: root
    width: 1000
    height: 700

    property int pressed: 0
    property var menuItems: [
        { label: "Edit", icon: Icons.edit, onPressed: function() { root.pressed++ } },
        { label: "Disabled" },
        { label: "More", subItems: [
            { label: "Deep", onPressed: function() { root.pressed += 10 } },
        ] },
        { label: "Delete", danger: true, onPressed: function() { root.pressed += 100 } },
    ]

    Component {
        id: boxComponent
        CommonPopupBox {
            x: 500
            y: 300
            popup: Component { CommonPopupMenu { objectName: "menu"; items: root.menuItems } }
            Rectangle { width: 48; height: 48; color: "blue" }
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
    function overlay() { return root.Window.window.contentItem }

    TestCase {
        name: "Popups"
        when: windowShown

        function cleanup() {
            while (BackDispatcher.count > 0 && BackDispatcher.dispatch()) {}
            tryVerify(() => findAll(overlay(), "popupHolder", []).length === 0, 1000)
        }
        function openMenu(offset) {
            const box = createTemporaryObject(boxComponent, root)
            box.open(offset)
            let holder = null
            tryVerify(() => {
                holder = findAll(overlay(), "popupHolder", [])[0]
                return holder && holder.opacity === 1 && holder.item
            })
            wait(300)
            return { box: box, holder: holder }
        }

        function test_popup_sits_beside_anchor() {
            const m = openMenu()
            const p = m.holder.mapToItem(root, 0, 0)
            // Right edge 48 right of the anchor's left edge, top 8 above it.
            compare(Math.round(p.x + m.holder.width), 548)
            compare(Math.round(p.y), 292)
        }
        function test_offset_moves_popup_down() {
            const m = openMenu(Qt.point(0, 20))
            compare(Math.round(m.holder.mapToItem(root, 0, 0).y), 312)
        }
        function test_entry_press_closes_then_runs() {
            root.pressed = 0
            const m = openMenu()
            const edit = findAll(m.holder, "popupEntry_Edit", [])[0]
            mouseClick(edit)
            compare(root.pressed, 1)
            tryVerify(() => findAll(overlay(), "popupHolder", []).length === 0, 1000)
            verify(!m.box.isOpen)
        }
        function test_disabled_entry_is_faint_and_inert() {
            root.pressed = 0
            const m = openMenu()
            const disabled = findAll(m.holder, "popupEntry_Disabled", [])[0]
            verify(!disabled.enabled)
            fuzzyCompare(disabled.foreground.a, 77 / 255, 0.01)
            mouseClick(disabled)
            compare(findAll(overlay(), "popupHolder", []).length, 1)
        }
        function test_sub_menu_slides_in_and_back() {
            root.pressed = 0
            const m = openMenu()
            const more = findAll(m.holder, "popupEntry_More", [])[0]
            verify(more.enabled)
            mouseClick(more)
            const sub = findAll(m.holder, "popupSubMenu", [])[0]
            tryVerify(() => sub.opacity === 1 && sub.x === 0, 1000)
            compare(findAll(overlay(), "popupHolder", []).length, 1)
            const back = findAll(sub, "popupSubBack", [])[0]
            mouseClick(back)
            const main = findAll(m.holder, "popupMainList", [])[0]
            tryVerify(() => main.opacity === 1 && main.x === 0, 1000)
            // The sub-menu keeps its content while it slides out.
            verify(findAll(sub, "popupEntry_Deep", []).length === 1)
        }
        // The entries' text follows the text scale (15 px at 1.0, rounded like the type scale).
        function test_entries_follow_the_text_scale_data() {
            return [{ tag: "0.8", scale: 0.8, size: 12 }, { tag: "1.0", scale: 1.0, size: 15 },
                    { tag: "1.4", scale: 1.4, size: 21 }]
        }
        function test_entries_follow_the_text_scale(data) {
            const before = Theme.textScale
            Theme.textScale = data.scale
            const m = openMenu()
            const edit = findAll(m.holder, "popupEntry_Edit", [])[0]
            const label = edit.contentItem.children[1]
            const size = label.font.pixelSize
            Theme.textScale = before
            compare(label.text, "Edit")
            compare(size, data.size)
        }
        function test_last_entry_has_no_divider() {
            const m = openMenu()
            const dividers = findAll(findAll(m.holder, "popupMainList", [])[0], "popupDivider", [])
            compare(dividers.filter(d => d.visible).length, root.menuItems.length - 1)
            verify(!dividers[dividers.length - 1].visible)
        }
        function test_outside_tap_and_escape_close() {
            let m = openMenu()
            mouseClick(root, 50, 50)
            tryVerify(() => !m.box.isOpen, 1000)
            m = openMenu()
            keyClick(Qt.Key_Escape)
            tryVerify(() => !m.box.isOpen, 1000)
        }
    }

    Component {
        id: scopeNav
        CommonNavigator {
            anchors.fill: parent
            initialItem: Rectangle { color: "white" }
        }
    }
    Component {
        id: guardedPage
        Rectangle {
            property alias scope: scope
            property int asked: 0
            property bool allow: false
            CommonPopScope {
                id: scope
                popGuard: function() { parent.asked++; return parent.allow }
            }
        }
    }
    Component {
        id: blockComponent
        SystemBackBlock {}
    }
    Component {
        id: scaffoldPage
        CommonScaffold { title: "Search"; autoAddSearch: true }
    }

    TestCase {
        name: "BackScopes"
        when: windowShown

        function test_pop_scope_asks_before_leaving() {
            const nav = createTemporaryObject(scopeNav, root)
            BaseNavigator.push(nav.currentItem, guardedPage)
            tryCompare(nav, "busy", false)
            const page = nav.currentItem
            keyClick(Qt.Key_Escape)
            compare(page.asked, 1)
            compare(nav.depth, 2)
            page.allow = true
            keyClick(Qt.Key_Left, Qt.AltModifier)
            compare(page.asked, 2)
            compare(nav.depth, 1)
        }
        function test_pop_scope_waits_for_pending_answer() {
            const nav = createTemporaryObject(scopeNav, root)
            BaseNavigator.push(nav.currentItem, guardedPage)
            tryCompare(nav, "busy", false)
            const page = nav.currentItem
            const answer = Qt.createQmlObject("import Quorvel.Widgets; PendingResult {}", root)
            page.scope.popGuard = function() { return answer }
            keyClick(Qt.Key_Escape)
            compare(nav.depth, 2)
            answer.resolve(true)
            tryCompare(nav, "depth", 1)
            answer.destroy()
        }
        function test_system_back_block_swallows_unhandled_back() {
            let unhandled = 0
            const conn = function() { unhandled++ }
            BackDispatcher.unhandled.connect(conn)
            verify(!BackDispatcher.dispatch())
            compare(unhandled, 1)
            const block = createTemporaryObject(blockComponent, root)
            tryVerify(() => BackDispatcher.blocked)
            verify(BackDispatcher.dispatch())
            compare(unhandled, 1)
            block.active = false
            tryVerify(() => !BackDispatcher.blocked)
            BackDispatcher.unhandled.disconnect(conn)
        }
        function test_search_mode_takes_the_back_first() {
            const nav = createTemporaryObject(scopeNav, root)
            BaseNavigator.push(nav.currentItem, scaffoldPage)
            tryCompare(nav, "busy", false)
            const scaffold = nav.currentItem
            const search = findAll(scaffold, "appBarSearch", [])[0]
            mouseClick(search)
            verify(scaffold.searching)
            tryVerify(() => BackDispatcher.blocked)
            keyClick(Qt.Key_Escape)
            verify(!scaffold.searching)
            compare(nav.depth, 2)
            tryVerify(() => !BackDispatcher.blocked)
            keyClick(Qt.Key_Escape)
            compare(nav.depth, 1)
        }
    }
}
