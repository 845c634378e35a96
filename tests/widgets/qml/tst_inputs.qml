import QtQuick
import QtTest
import Quorvel.Widgets

Item {
    id: root
    width: 800
    height: 700

    Component { id: inputDialog; InputDialog { objectName: "testDialog" } }
    Component { id: addDialog; AddDialog { objectName: "testDialog" } }
    Component { id: optionsDialog; OptionsDialog { objectName: "testDialog" } }
    Component {
        id: navComponent
        CommonNavigator {
            anchors.fill: parent
            initialItem: Item { objectName: "home" }
        }
    }
    Component {
        id: digitsField
        OutlinedTextField { width: 300; allowedCharacters: /[0-9]/; maximumLength: 5 }
    }
    Component { id: listPage; ListInputPage { title: "Bypass" } }
    Component { id: mapPage; MapInputPage { title: "Hosts" } }
    Component {
        id: rowComponent
        ListItem {
            width: 400
            title: "Row"
            property var results: []
            onChanged: value => results.push(value)
        }
    }

    TestCase {
        name: "Dialogs"
        when: windowShown

        // A dialog a case leaves open (validation keeps it so) is closed before the next one.
        function cleanup() {
            while (BackDispatcher.count > 0 && BackDispatcher.dispatch()) {}
            tryVerify(() => findChild(root.parent, "testDialog") === null, 1000)
        }
        // Shows the dialog the way the client does and waits until it has opened.
        function open(component, props) {
            tryVerify(() => findChild(root.parent, "testDialog") === null, 1000)
            BaseNavigator.showDialog(root, component, { props: props })
            let d = null
            tryVerify(() => { d = findChild(root.parent, "testDialog"); return d && d.shown })
            return d
        }
        function settled(d) {
            // Settled, or already gone: a closing dialog settles first and is destroyed after
            // its closing animation, which a loaded machine can finish before the first check.
            tryVerify(() => !d.result || d.result.settled)
            return d.result.value
        }

        function test_input_reset_or_cancel_data() {
            return [
                { tag: "equal to reset value", value: "7890", reset: "7890", button: "cancelButton" },
                { tag: "other value", value: "1234", reset: "7890", button: "resetButton" },
                { tag: "no reset value", value: "1234", reset: undefined, button: "cancelButton" },
            ]
        }
        function test_input_reset_or_cancel(data) {
            const d = open(inputDialog, { title: "Port", value: data.value, resetValue: data.reset,
                                          validator: text => "always wrong" })
            const button = findChild(d, data.button)
            verify(button, data.button)
            // Typing does not switch the choice.
            d.field.text = data.reset ?? "x"
            verify(findChild(d, data.button))
            mouseClick(button)
            // Reset returns the reset value without validation; Cancel returns none.
            compare(settled(d), data.button === "resetButton" ? data.reset : undefined)
        }

        function test_input_submit_validates() {
            const d = open(inputDialog, { title: "Port", value: "abc",
                                          validator: text => /^\d+$/.test(text) ? null : "Not a number" })
            mouseClick(findChild(d, "submitButton"))
            verify(d.visible)
            verify(!d.result.settled)
            compare(d.field.errorText, "Not a number")
            verify(findChild(d, "fieldError").visible)
            d.field.text = "7890"
            compare(d.field.errorText, "")
            mouseClick(findChild(d, "submitButton"))
            compare(settled(d), "7890")
        }

        function test_input_enter_submits_and_escape_dismisses() {
            const d = open(inputDialog, { title: "Name", value: "a" })
            d.field.input.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(settled(d), "a")
            const e = open(inputDialog, { title: "Name", value: "a" })
            keyClick(Qt.Key_Escape)
            tryVerify(() => !e.result || e.result.settled)
            compare(e.result.value, undefined)
        }

        function test_tab_leads_out_of_the_field() {
            const d = open(inputDialog, { title: "Name", value: "a" })
            d.field.input.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            verify(!d.field.input.activeFocus, "Tab is not kept as text")
            compare(d.field.text, "a")
            verify(findChild(d, "cancelButton").activeFocus || findChild(d, "submitButton").activeFocus)
            keyClick(Qt.Key_Backtab)
            verify(d.field.input.activeFocus)
            compare(d.field.text, "a")
            keyClick(Qt.Key_Escape)
            tryVerify(() => !d.result || d.result.settled)
        }

        // Only the allowed characters enter the field, up to its length, typed or set.
        function test_the_field_keeps_to_its_characters_data() {
            return [{ tag: "letters and signs", typed: "a1-2b 3", text: "123" },
                    { tag: "too long", typed: "1234567", text: "12345" },
                    { tag: "nothing allowed", typed: "x:-", text: "" }]
        }
        function test_the_field_keeps_to_its_characters(data) {
            const f = createTemporaryObject(digitsField, root)
            f.input.forceActiveFocus()
            keyClick(Qt.Key_Home)
            for (const ch of data.typed)
                keyClick(ch)
            compare(f.text, data.text)
            compare(f.input.cursorPosition, data.text.length, "the cursor after the last kept character")
        }
        function test_the_field_keeps_the_cursor_where_a_refused_character_went() {
            const f = createTemporaryObject(digitsField, root)
            f.text = "x8:0"
            compare(f.text, "80", "a text set from outside is kept in bounds too")
            f.input.forceActiveFocus()
            f.input.cursorPosition = 1
            keyClick("y")
            compare(f.text, "80")
            compare(f.input.cursorPosition, 1)
            keyClick("4")
            compare(f.text, "840")
            compare(f.input.cursorPosition, 2)
        }

        function test_barrier_tap_gives_none() {
            const d = open(inputDialog, { title: "Name", value: "a" })
            mouseClick(root, 5, 5)
            tryVerify(() => !d.result || d.result.settled)
            compare(d.result.value, undefined)
        }

        function test_add_dialog_empty_texts_data() {
            return [
                { tag: "value only", key: null, want: "Value cannot be empty", field: "valueInput" },
                { tag: "key and value", key: { label: "Key", value: "" }, want: "Key cannot be empty", field: "keyInput" },
                // Entries are one line each: a pasted tab or line break is refused, not stored.
                { tag: "tab in value", key: null, value: "a\tb", want: "Value must be a single line", field: "valueInput" },
                { tag: "line break in key", key: { label: "Key", value: "a\nb" }, want: "Key must be a single line", field: "keyInput" },
                { tag: "line separator in value", key: { label: "Key", value: "k" }, value: "a\u2028b", want: "Value must be a single line", field: "valueInput" },
            ]
        }
        function test_add_dialog_empty_texts(data) {
            const d = open(addDialog, { title: "Add", keyField: data.key, valueField: { label: "Value", value: data.value ?? (data.key ? "v" : "") } })
            mouseClick(findChild(d, "confirmButton"))
            verify(!d.result.settled)
            compare(d[data.field].errorText, data.want)
        }

        function test_add_dialog_results() {
            const plain = open(addDialog, { title: "Add", valueField: { label: "Value", value: "example.com" } })
            mouseClick(findChild(plain, "confirmButton"))
            compare(settled(plain), "example.com")
            const pair = open(addDialog, { title: "Add", keyField: { label: "Key", value: "a.lan" },
                                           valueField: { label: "Value", value: "10.0.0.1" } })
            mouseClick(findChild(pair, "confirmButton"))
            const v = settled(pair)
            compare(v[0], "a.lan")
            compare(v[1], "10.0.0.1")
        }

        function test_add_dialog_own_validator_first() {
            const d = open(addDialog, { title: "Add", valueField: { label: "Value", value: "dup", validator: t => t === "dup" ? "Current Value already exists" : null } })
            mouseClick(findChild(d, "confirmButton"))
            compare(d.valueInput.errorText, "Current Value already exists")
            verify(!d.result.settled)
        }

        function test_options_dialog_scrolls_and_picks() {
            const options = []
            for (let i = 0; i < 40; ++i)
                options.push("option " + i)
            const d = open(optionsDialog, { title: "Pick", options: options, value: "option 30" })
            const list = d.list
            tryVerify(() => {
                const row = list.itemAtIndex(30)
                return row && row.y >= list.contentY && row.y + row.height <= list.contentY + list.height
            })
            const row = list.itemAtIndex(30)
            verify(row.checked)
            verify(list.height > 3 * row.height, "several rows show: " + list.height)
            let top = -1
            for (const i of [29, 31, 28, 32]) {
                if (top < 0 && list.itemAtIndex(i))
                    top = i
            }
            verify(top >= 0)
            const other = list.itemAtIndex(top)
            mouseClick(other, other.width / 2, other.height / 2)
            compare(settled(d), "option " + top)
        }

        function test_options_radio_of_chosen_gives_none() {
            const d = open(optionsDialog, { title: "Pick", options: ["a", "b"], value: "a" })
            const radio = findChild(d.list.contentItem, "radio0")
            mouseClick(radio)
            tryVerify(() => !d.result || d.result.settled)
            compare(d.result.value, undefined)
        }

        function test_input_row_reports_none_on_dismiss() {
            const row = createTemporaryObject(rowComponent, root, { kind: "input", inputValue: "7890" })
            const pending = row.open()
            verify(pending)
            keyClick(Qt.Key_Escape)
            tryCompare(row.results, "length", 1)
            compare(row.results[0], undefined)
        }

        function test_options_row_reports_choice() {
            const row = createTemporaryObject(rowComponent, root, { kind: "options", options: ["rule", "global"], optionValue: "rule" })
            mouseClick(row)
            let option = null
            tryVerify(() => { option = findChild(root.parent, "option1"); return option && option.visible })
            mouseClick(option, option.width / 2, option.height / 2)
            tryCompare(row.results, "length", 1)
            compare(row.results[0], "global")
        }
    }

    TestCase {
        name: "InputPages"
        when: windowShown

        function pushPage(component, props) {
            const nav = createTemporaryObject(navComponent, root)
            const out = { nav: nav, result: "pending" }
            BaseNavigator.push(nav.currentItem, component, props).then(v => { out.result = v })
            tryCompare(nav, "busy", false)
            out.page = nav.currentItem
            wait(20) // the page's back handler goes on top on the next turn
            return out
        }
        function dialogOf(page) {
            let d = null
            tryVerify(() => {
                d = findChild(root.parent, "addDialogFrame")
                return d && d.shown
            })
            return d
        }

        function test_leave_clears_selection_first() {
            const p = pushPage(listPage, { items: ["a", "b", "c"] })
            p.page.model.toggle(1)
            verify(p.page.model.selecting)
            keyClick(Qt.Key_Escape)
            verify(!p.page.model.selecting)
            compare(p.nav.depth, 2)
            keyClick(Qt.Key_Escape)
            tryVerify(() => p.result !== "pending")
            compare(p.result, ["a", "b", "c"])
            compare(p.nav.depth, 1)
        }

        function test_reorder_first_below_last() {
            const p = pushPage(listPage, { items: ["a", "b", "c"] })
            p.page.model.move(0, 3)
            compare(p.page.model.items, ["b", "c", "a"])
            p.page.leave()
            tryVerify(() => p.result !== "pending")
            compare(p.result, ["b", "c", "a"])
        }

        function test_add_duplicate_refused_and_edit_keeps_own_text() {
            const p = pushPage(listPage, { items: ["a", "b"] })
            p.page.openEditor(-1)
            let d = dialogOf(p.page)
            d.valueInput.text = "a"
            d.confirm()
            compare(d.valueInput.errorText, "Current Value already exists")
            d.valueInput.text = "c"
            d.confirm()
            tryCompare(p.page.model, "count", 3)
            compare(p.page.model.items, ["a", "b", "c"])
            tryVerify(() => findChild(root.parent, "addDialogFrame") === null)
            p.page.openEditor(1)
            d = dialogOf(p.page)
            compare(d.valueInput.text, "b")
            d.confirm()
            tryVerify(() => !d.result || d.result.settled)
            compare(p.page.model.items, ["a", "b", "c"])
        }

        function test_select_all_and_delete() {
            const p = pushPage(listPage, { items: ["a", "b", "c"] })
            const m = p.page.model
            m.toggle(0)
            m.selectAll()
            compare(m.selectedCount, 3)
            m.selectAll()
            compare(m.selectedCount, 0)
            m.toggle(0)
            m.toggle(2)
            m.deleteSelected()
            compare(m.items, ["b"])
            verify(!m.selecting)
        }

        function test_reset_asks_and_restores() {
            const p = pushPage(listPage, { items: ["a", "b"] })
            const reset = findChild(p.page, "resetButton")
            verify(!reset.visible)
            p.page.model.add("c")
            verify(reset.visible)
            p.page.model.toggle(0)
            verify(!reset.visible)
            verify(findChild(p.page, "deleteButton").visible)
            verify(findChild(p.page, "selectAllButton").visible)
            p.page.model.clearSelection()
            p.page.askReset()
            let msg = null
            tryVerify(() => { msg = findChild(root.parent, "confirmButton"); return msg && msg.visible })
            mouseClick(msg)
            tryCompare(p.page.model, "count", 2)
            verify(!reset.visible)
        }

        function test_edit_unchanged_map_entry_counts_as_change() {
            const map = pushPage(mapPage, { entries: [{ key: "a.lan", value: "10.0.0.1" }] })
            map.page.openEditor(0)
            let d = dialogOf(map.page)
            compare(d.keyInput.text, "a.lan")
            d.confirm()
            tryVerify(() => map.page.model.changed)
            compare(map.page.model.entries, [{ key: "a.lan", value: "10.0.0.1" }])
            tryVerify(() => findChild(root.parent, "addDialogFrame") === null)

            const list = pushPage(listPage, { items: ["a"] })
            list.page.openEditor(0)
            d = dialogOf(list.page)
            d.confirm()
            tryVerify(() => !d.result || d.result.settled)
            wait(10)
            verify(!list.page.model.changed)
        }

        function test_map_duplicate_key_refused() {
            const p = pushPage(mapPage, { entries: [{ key: "a", value: "1" }, { key: "b", value: "2" }] })
            p.page.openEditor(1)
            const d = dialogOf(p.page)
            d.keyInput.text = "a"
            d.confirm()
            compare(d.keyInput.errorText, "Current Key already exists")
            d.keyInput.text = "c"
            d.valueInput.text = ""
            d.confirm()
            compare(d.valueInput.errorText, "Value cannot be empty")
            d.valueInput.text = "3"
            d.confirm()
            tryVerify(() => p.page.model.count === 2 && p.page.model.keyAt(1) === "c")
            p.page.leave()
            tryVerify(() => p.result !== "pending")
            compare(p.result, [{ key: "a", value: "1" }, { key: "c", value: "3" }])
        }

        function test_empty_list_shows_empty_state() {
            const p = pushPage(listPage, { items: [] })
            verify(findChild(p.page, "inputsEmpty").visible)
            verify(findChild(p.page, "addButton").visible)
            p.page.leave()
            tryVerify(() => p.result !== "pending")
            compare(p.result, [])
        }

        // In the mobile view the row grows into the page (the open-container transition).
        function test_open_row_on_mobile_grows_into_page() {
            const nav = createTemporaryObject(navComponent, root)
            const row = rowComponent.createObject(nav.currentItem, { kind: "open", page: listPage, pageProps: { items: ["x"] } })
            BaseNavigator.mobileView = true
            row.open()
            BaseNavigator.mobileView = false
            compare(nav.depth, 2)
            const layer = findChild(nav.currentItem, "containerOpenLayer")
            verify(layer, "the page is an open-container page")
            tryVerify(() => nav.currentItem.completed)
            const page = layer.item
            compare(page.items, ["x"])
            page.model.add("y")
            wait(20)
            keyClick(Qt.Key_Escape)
            tryCompare(row.results, "length", 1)
            compare(row.results[0], ["x", "y"])
        }
        function test_open_row_pushes_page_and_reports_result() {
            const nav = createTemporaryObject(navComponent, root)
            const row = rowComponent.createObject(nav.currentItem, { kind: "open", page: listPage, pageProps: { items: ["x"] } })
            row.open()
            tryCompare(nav, "busy", false)
            compare(nav.depth, 2)
            nav.currentItem.model.add("y")
            wait(20)
            keyClick(Qt.Key_Escape)
            tryCompare(row.results, "length", 1)
            compare(row.results[0], ["x", "y"])
        }
    }
}
