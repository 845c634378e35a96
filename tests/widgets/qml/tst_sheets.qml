import QtQuick
import QtTest
import Quorvel.Widgets

Item {
    id: root
    width: 1000
    height: 700

    Component {
        id: navComponent
        CommonNavigator {
            anchors.fill: parent
            initialItem: Rectangle { color: "white" }
        }
    }
    Component {
        id: plainContent
        AdaptiveSheetScaffold {
            objectName: "plainContent"
            title: "Sheet"
            property string label
        }
    }
    Component {
        id: actionContent
        AdaptiveSheetScaffold {
            objectName: "actionContent"
            title: "Sheet"
            actions: [{ icon: Icons.search, onPressed: function() {} }]
        }
    }
    Component {
        id: narrowContent
        Rectangle { implicitWidth: 200; color: "red" }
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
    function findVisible(item, name) {
        return findAll(item, name, []).filter(x => x.visible)
    }

    TestCase {
        name: "Sheets"
        when: windowShown

        function cleanup() {
            BaseNavigator.mobileView = false
            // Close whatever a failed case left open.
            while (BackDispatcher.count > 0 && BackDispatcher.dispatch()) {}
            wait(260)
        }

        function openSide(content, settings) {
            const nav = createTemporaryObject(navComponent, root)
            const result = BaseNavigator.showSheet(nav.currentItem, content, settings)
            const overlay = root.Window.window.contentItem
            let panel = null
            tryVerify(() => {
                const panels = findAll(overlay, "sideSheetPanel", [])
                panel = panels.length ? panels[panels.length - 1] : null
                return panel !== null && panel.x <= root.width - panel.width + 0.5
            }, 2000)
            return { nav: nav, result: result, panel: panel, overlay: overlay }
        }

        function test_desktop_sheet_is_side_sheet_flush_right_with_blur() {
            const s = openSide(plainContent)
            compare(s.panel.width, 360)
            tryCompare(s.panel, "x", root.width - 360)
            const blurs = findVisible(s.overlay, "sideSheetBlur")
            compare(blurs.length, 1)
            const barrier = findAll(s.overlay, "sideSheetBarrier", [])[0]
            fuzzyCompare(barrier.opacity, 0x8A / 255, 0.01)
            keyClick(Qt.Key_Escape)
        }
        // The barrier is named for assistive technology and leaves out what the sheet covers.
        function test_barrier_is_named_and_leaves_the_sheet_out() {
            const s = openSide(plainContent)
            const area = findAll(s.overlay, "sideSheetBarrierArea", [])[0]
            compare(area.width, root.width - 360)
            compare(area.Accessible.name, "Scrim")
            compare(area.Accessible.role, Accessible.Button)
            let got = "pending"
            s.result.then(v => { got = v })
            mouseClick(root, root.width - 100, 100)
            wait(50)
            compare(got, "pending", "a tap on the sheet keeps it")
            mouseClick(root, 20, 100)
            tryVerify(() => got === undefined)
        }
        function test_narrow_content_ends_flush_right() {
            const s = openSide(narrowContent)
            compare(s.panel.width, 200)
            tryCompare(s.panel, "x", root.width - 200)
            keyClick(Qt.Key_Escape)
        }
        function test_barrier_tap_and_back_close_without_result_data() {
            return [{ tag: "barrier" }, { tag: "escape" }, { tag: "mouse-back" }]
        }
        function test_barrier_tap_and_back_close_without_result(data) {
            const s = openSide(plainContent)
            let got = "pending"
            s.result.then(v => { got = v })
            if (data.tag === "barrier")
                mouseClick(root, 100, 100)
            else if (data.tag === "escape")
                keyClick(Qt.Key_Escape)
            else
                mouseClick(root, 100, 100, Qt.BackButton)
            tryVerify(() => got === undefined)
            tryVerify(() => findAll(s.overlay, "sideSheetPanel", []).length === 0, 1000)
        }
        function test_close_button_and_pop_with_value() {
            const s = openSide(plainContent)
            let got = "pending"
            s.result.then(v => { got = v })
            // Without actions the close button is the single trailing action.
            const closes = findVisible(s.panel, "sheetClose")
            compare(closes.length, 1)
            verify(closes[0].mapToItem(s.panel, 0, 0).x > s.panel.width / 2)
            compare(findVisible(s.panel, "sheetLeading").length, 0)
            const content = findAll(s.panel, "plainContent", [])[0]
            verify(BaseNavigator.pop(content, "picked"))
            tryVerify(() => got === "picked")
        }
        function test_with_actions_close_is_leading() {
            const s = openSide(actionContent)
            const leading = findVisible(s.panel, "sheetLeading")
            compare(leading.length, 1)
            verify(leading[0].mapToItem(s.panel, 0, 0).x < s.panel.width / 2)
            const closes = findVisible(s.panel, "sheetClose")
            compare(closes.length, 1)
            mouseClick(closes[0])
            tryVerify(() => findAll(s.overlay, "sideSheetPanel", []).length === 0, 1000)
        }
        function test_extend_without_blur_and_force_full() {
            const nav = createTemporaryObject(navComponent, root)
            BaseNavigator.showExtend(nav.currentItem, plainContent, { blur: false })
            const overlay = root.Window.window.contentItem
            tryVerify(() => findAll(overlay, "sideSheetPanel", []).length === 1)
            compare(findVisible(overlay, "sideSheetBlur").length, 0)
            keyClick(Qt.Key_Escape)
            tryVerify(() => findAll(overlay, "sideSheetPanel", []).length === 0, 1000)

            let got = "pending"
            BaseNavigator.showExtend(nav.currentItem, plainContent, { forceFull: true, props: { label: "x" } })
                .then(v => { got = v })
            compare(nav.depth, 2)
            const page = findAll(nav.currentItem, "plainContent", [])[0]
            compare(page.label, "x")
            compare(page.type, "page")
            verify(BaseNavigator.pop(page, 7))
            tryVerify(() => got === 7)
        }
        function test_mobile_sheet_is_bottom_sheet_without_blur() {
            BaseNavigator.mobileView = true
            const nav = createTemporaryObject(navComponent, root)
            let got = "pending"
            BaseNavigator.showSheet(nav.currentItem, plainContent).then(v => { got = v })
            const overlay = root.Window.window.contentItem
            tryVerify(() => findAll(overlay, "bottomSheetPanel", []).length === 1)
            compare(findVisible(overlay, "sideSheetBlur").length, 0)
            const content = findAll(overlay, "plainContent", [])[0]
            compare(content.type, "bottomSheet")
            verify(findVisible(content, "dragHandle").length === 1)
            keyClick(Qt.Key_Escape)
            tryVerify(() => got === undefined)
        }
        function test_mobile_extend_pushes_page() {
            BaseNavigator.mobileView = true
            const nav = createTemporaryObject(navComponent, root)
            BaseNavigator.showExtend(nav.currentItem, plainContent)
            compare(nav.depth, 2)
            keyClick(Qt.Key_Escape)
            compare(nav.depth, 1)

            // The pushed page leads with a back button (no close), which pops it with none.
            let got = "pending"
            BaseNavigator.showExtend(nav.currentItem, plainContent).then(v => { got = v })
            compare(nav.depth, 2)
            const page = findAll(nav.currentItem, "plainContent", [])[0]
            tryVerify(() => findVisible(page, "sheetBack").length === 1)
            compare(findVisible(page, "sheetClose").length, 0)
            const back = findVisible(page, "sheetBack")[0]
            verify(back.mapToItem(page, 0, 0).x < page.width / 2)
            tryCompare(nav, "busy", false) // the stack takes no clicks while it moves
            mouseClick(back)
            compare(nav.depth, 1)
            tryVerify(() => got === undefined)
        }
        function test_nested_pop_is_used_by_safe_pop() {
            const s = openSide(plainContent)
            const content = findAll(s.panel, "plainContent", [])[0]
            const provider = BaseNavigator.sheetOf(content)
            let nested = "none"
            provider.nestedPop = function(v) { nested = v }
            verify(BaseNavigator.safeNestedPop(content, 3))
            compare(nested, 3)
            provider.nestedPop = null
            keyClick(Qt.Key_Escape)
        }
    }

    Component {
        id: transparentSheet
        SheetProvider {
            type: "bottomSheet"
            width: 360
            height: 300
            property alias scaffold: scaffold
            property alias flick: flick
            AdaptiveSheetScaffold {
                id: scaffold
                anchors.fill: parent
                title: "Scrolling"
                sheetTransparentToolBar: true
                scrollTarget: flick
                Flickable {
                    id: flick
                    width: 360
                    height: 300
                    contentHeight: 2000
                }
            }
        }
    }

    Component {
        id: dialogContent
        CommonDialog {
            objectName: "routeDialog"
            title: "Question"
            content: Text { text: "Body" }
            actions: [Rectangle { width: 60; height: 40; color: "green" }]
        }
    }

    Component {
        id: focusNavComponent
        CommonNavigator {
            anchors.fill: parent
            initialItem: Item {
                property alias first: first
                property alias second: second
                Rectangle { id: first; width: 40; height: 40; activeFocusOnTab: true }
                Rectangle { id: second; x: 50; width: 40; height: 40; activeFocusOnTab: true }
            }
        }
    }

    TestCase {
        name: "DialogRoute"
        when: windowShown

        function cleanup() {
            while (BackDispatcher.count > 0 && BackDispatcher.dispatch()) {}
            wait(120)
        }
        function openDialog(settings) {
            const nav = createTemporaryObject(navComponent, root)
            const result = BaseNavigator.showDialog(nav.currentItem, dialogContent, settings)
            const overlay = root.Window.window.contentItem
            let dialog = null
            tryVerify(() => {
                dialog = findAll(overlay, "routeDialog", [])[0] || null
                return dialog !== null && dialog.shown
            }, 2000)
            return { result: result, dialog: dialog, overlay: overlay }
        }

        function test_blurred_unless_asked_not_to_data() {
            return [{ tag: "default", settings: undefined, blur: true },
                    { tag: "blur false", settings: { blur: false }, blur: false }]
        }
        function test_blurred_unless_asked_not_to(data) {
            const d = openDialog(data.settings)
            compare(findVisible(d.overlay, "dialogBlur").length, data.blur ? 1 : 0)
            const barrier = findAll(d.overlay, "dialogBarrier", [])[0]
            fuzzyCompare(barrier.opacity, 0.38, 0.005)
            verify(d.dialog.result === d.result, "the dialog holds its route's result")
        }
        function test_barrier_tap_closes_with_none_and_is_named() {
            const d = openDialog()
            const area = findAll(d.overlay, "dialogBarrierArea", [])[0]
            compare(area.Accessible.name, "Dismiss")
            let got = "pending"
            d.result.then(v => { got = v })
            mouseClick(d.dialog, d.dialog.width / 2, 10)
            wait(50)
            compare(got, "pending", "a tap on the dialog keeps it")
            mouseClick(root, 5, 5)
            tryVerify(() => got === undefined)
            tryVerify(() => findAll(d.overlay, "routeDialog", []).length === 0, 1000)
        }
        // The control a dialog was opened from has the focus again once it closes, however it
        // closes; not when it was hidden meanwhile, nor when another control took the focus.
        function test_focus_back_to_the_opener_data() {
            return [{ tag: "closed with a value", how: "value", back: true },
                    { tag: "barrier tap", how: "barrier", back: true },
                    { tag: "back", how: "back", back: true },
                    { tag: "opener hidden", how: "value", hide: true, back: false },
                    { tag: "another control took the focus", how: "value", other: true, back: false }]
        }
        function test_focus_back_to_the_opener(data) {
            const nav = createTemporaryObject(focusNavComponent, root)
            const page = nav.currentItem
            page.first.forceActiveFocus()
            verify(page.first.activeFocus)
            BaseNavigator.showDialog(page.first, dialogContent)
            const overlay = root.Window.window.contentItem
            let dialog = null
            tryVerify(() => (dialog = findAll(overlay, "routeDialog", [])[0] || null) !== null && dialog.shown)
            verify(!page.first.activeFocus, "the dialog holds the focus")
            if (data.hide)
                page.first.visible = false
            if (data.how === "value")
                verify(dialog.closeWith(1))
            else if (data.how === "barrier")
                mouseClick(root, 5, 5)
            else
                verify(BackDispatcher.dispatch())
            if (data.other)
                page.second.forceActiveFocus()
            tryVerify(() => findAll(overlay, "routeDialog", []).length === 0)
            compare(page.first.activeFocus, data.back)
            if (data.other)
                verify(page.second.activeFocus)
        }
        function test_close_with_value() {
            const d = openDialog()
            let got = "pending"
            d.result.then(v => { got = v })
            verify(d.dialog.closeWith(42))
            verify(!d.dialog.closeWith(7), "a closing dialog closes once")
            tryVerify(() => got === 42)
        }
    }

    TestCase {
        name: "SheetScaffold"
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
        function test_header_turns_translucent_past_six() {
            const sheet = createTemporaryObject(transparentSheet, root)
            const header = findAll(sheet, "sheetHeaderBackground", [])[0]
            compare(header.color.a, 1)
            sheet.flick.contentY = 6
            verify(!sheet.scaffold.scrolled)
            compare(header.color.a, 1)
            sheet.flick.contentY = 6.5
            verify(sheet.scaffold.scrolled)
            fuzzyCompare(header.color.a, 0.6, 0.01)
        }
        function test_outside_any_sheet_is_a_page() {
            const page = createTemporaryObject(plainContent, root, { width: 300, height: 200 })
            compare(page.type, "page")
            compare(findAll(page, "sheetClose", []).filter(x => x.visible).length, 0)
            compare(findAll(page, "sheetBack", []).filter(x => x.visible).length, 0)
        }
    }
}
