import QtQuick
import QtTest
import Quorvel.Views.Overrides

Item {
    id: root
    width: 1280
    height: 800

    Component {
        id: contentComponent
        CustomModeContent { anchors.fill: parent; profileId: probe.profileId() }
    }
    Component {
        id: groupsComponent
        CustomProxyGroupsView { anchors.fill: parent; profileId: probe.profileId() }
    }
    Component {
        id: rulesComponent
        CustomRulesView { anchors.fill: parent; profileId: probe.profileId() }
    }
    Component {
        id: groupSheetComponent
        ProxyGroupSheet { width: 400; height: 800; profileId: probe.profileId() }
    }
    Component {
        id: ruleSheetComponent
        CustomRuleSheet { width: 400; height: 800; profileId: probe.profileId() }
    }

    TestCase {
        id: tc
        name: "CustomMode"
        when: windowShown

        function findByName(item, name) {
            if (!item)
                return null
            if (item.objectName === name)
                return item
            const kids = item.children || []
            for (let i = 0; i < kids.length; ++i) {
                const found = findByName(kids[i], name)
                if (found)
                    return found
            }
            // Pages of a sheet's navigator sit in its content item.
            if (item.contentItem && item.contentItem !== item)
                return findByName(item.contentItem, name)
            return null
        }

        function init() {
            // The pages size their cards and rows without feeding a size back into itself.
            failOnWarning(/Binding loop/)
            probe.clear()
            tryVerify(() => probe.groupNames().length === 0 && probe.ruleLines().length === 0)
        }

        function test_content_counts_follow_the_store() {
            const content = createTemporaryObject(contentComponent, root)
            verify(content)
            probe.putGroup(1, "A", [])
            probe.putGroup(2, "B", ["A"])
            tryCompare(content, "groups", 2)
            tryCompare(content, "rules", 0)
            // No configuration can be read for this profile: no banner.
            compare(findByName(content, "quickFillBanner").visible, false)
        }

        function test_groups_list_shows_empty_state_then_rows() {
            const view = createTemporaryObject(groupsComponent, root)
            verify(view)
            tryCompare(findByName(view, "groupsEmpty"), "visible", true)
            probe.putGroup(1, "A", ["Unknown"])
            tryVerify(() => findByName(view, "groupRow_A") !== null)
            compare(findByName(view, "groupsEmpty").visible, false)
            const row = findByName(view, "groupRow_A")
            compare(row.subtitle, "Selector")
            compare(row.position, "single")
            compare(row.isInvalid, true, "a member the profile does not know")
        }

        function test_new_group_is_saved_by_enter_in_the_name_field() {
            const sheet = createTemporaryObject(groupSheetComponent, root)
            verify(sheet)
            tryVerify(() => findByName(sheet, "proxyGroupForm") !== null)
            const form = findByName(sheet, "proxyGroupForm")
            compare(form.title, "Add proxy group")
            compare(sheet.session.isNew, true)
            tryVerify(() => findByName(form, "field_name") !== null)
            const field = findByName(form, "field_name")
            compare(sheet.session.save(), "Proxy group name cannot be empty")
            compare(probe.groupNames(), [], "an empty name is refused")
            field.forceActiveFocus()
            tryVerify(() => field.activeFocus)
            keyClick(Qt.Key_N)
            keyClick(Qt.Key_E)
            keyClick(Qt.Key_W)
            compare(sheet.session.group.name, "new")
            compare(sheet.session.changed, true)
            keyClick(Qt.Key_Return)
            tryVerify(() => JSON.stringify(probe.groupNames()) === JSON.stringify(["new"]))
        }

        function test_stored_group_edits_stay_in_the_copy_until_saved() {
            probe.putGroup(5, "Stored", ["DIRECT"])
            tryVerify(() => JSON.stringify(probe.groupNames()) === JSON.stringify(["Stored"]))
            const sheet = createTemporaryObject(groupSheetComponent, root, { groupId: "5" })
            verify(sheet)
            tryVerify(() => findByName(sheet, "proxyGroupForm") !== null)
            const form = findByName(sheet, "proxyGroupForm")
            compare(form.title, "Edit proxy group")
            compare(sheet.session.isNew, false)
            sheet.session.setText("name", "Renamed")
            sheet.session.toggle("hidden")
            compare(sheet.session.group.hidden, true)
            compare(probe.groupNames(), ["Stored"], "nothing is stored before the save")
            sheet.session.setText("name", "Stored")
            sheet.session.toggle("hidden")
            sheet.session.toggle("hidden")
            compare(sheet.session.changed, true, "hidden is now set, not absent")
            sheet.session.close()
            compare(probe.groupNames(), ["Stored"])
        }

        function test_match_rule_saves_without_content() {
            const sheet = createTemporaryObject(ruleSheetComponent, root)
            verify(sheet)
            tryVerify(() => findByName(sheet, "customRuleForm") !== null)
            const form = findByName(sheet, "customRuleForm")
            compare(form.title, "Add rule")
            compare(findByName(form, "ruleContentRow").visible, true)
            sheet.session.setType(32) // MATCH
            compare(findByName(form, "ruleContentRow").visible, false)
            compare(findByName(form, "ruleTargetRow").visible, true)
            form.handleSave()
            tryVerify(() => JSON.stringify(probe.ruleLines()) === JSON.stringify(["MATCH,DIRECT"]))
        }

        function openStoredSheet(id) {
            const sheet = createTemporaryObject(groupSheetComponent, root, { groupId: id })
            verify(sheet)
            tryVerify(() => findByName(sheet, "proxyGroupForm") !== null)
            return sheet
        }

        function test_stored_group_form_shows_the_stored_values() {
            probe.putGroup(6, "Shown", ["DIRECT"])
            tryVerify(() => probe.groupNames().indexOf("Shown") >= 0)
            const sheet = openStoredSheet("6")
            const form = findByName(sheet, "proxyGroupForm")
            tryVerify(() => findByName(form, "field_name") !== null)
            const nameField = findByName(form, "field_name")
            compare(nameField.text, "Shown")
            verify(nameField.width > 40, "the field has room beside its label: " + nameField.width)
            verify(nameField.height > 20, "the field has its height: " + nameField.height)
            tryVerify(() => nameField.mapToItem(form, 0, 0).x + nameField.width <= form.width + 0.5,
                      5000, "the field stays inside the form")
            compare(findByName(form, "field_url").text, "", "an absent field stays empty")
        }

        function test_icon_editor_lists_the_icon_records() {
            probe.recordIcon("http://127.0.0.1:1/icons/one.svg")
            probe.recordIcon("http://127.0.0.1:1/icons/two.png")
            const sheet = createTemporaryObject(groupSheetComponent, root)
            tryVerify(() => findByName(sheet, "proxyGroupForm") !== null)
            findByName(sheet, "proxyGroupForm").showIconEdit()
            tryVerify(() => findByName(sheet, "groupIconEditor") !== null)
            const editor = findByName(sheet, "groupIconEditor")
            const list = findByName(editor, "iconRecordList")
            tryCompare(list, "count", 2)
            compare(findByName(editor, "iconRecordsEmpty").visible, false)
            tryVerify(() => findByName(list, "iconRecord_0") !== null)
            compare(findByName(list, "iconRecord_0").title, "http://127.0.0.1:1/icons/two.png", "the most recent first")
            compare(findByName(list, "iconRecord_0").position, "start")

            // A search by part of the address, in any letter case.
            findByName(editor, "iconField").text = "SVG"
            editor.refresh()
            tryCompare(list, "count", 1)
            findByName(editor, "iconField").text = "nothing like it"
            editor.refresh()
            tryCompare(findByName(editor, "iconRecordsEmpty"), "visible", true)

            // Clicking a record returns its address to the form.
            findByName(editor, "iconField").text = ""
            editor.refresh()
            tryCompare(list, "count", 2)
            tryVerify(() => findByName(list, "iconRecord_1") !== null)
            const navigator = findByName(sheet, "sheetNavigator")
            tryCompare(navigator, "busy", false)
            const record = findByName(list, "iconRecord_1")
            tryVerify(() => record.height > 0 && record.width > 0)
            // The field's row keeps its height, so the records stand in sight below it.
            const fieldRow = findByName(editor, "iconFieldRow")
            compare(fieldRow.height, fieldRow.boxHeight)
            compare(findByName(editor, "iconFieldBox").height, fieldRow.boxHeight)
            verify(record.mapToItem(editor, 0, record.height).y <= editor.height,
                   "the record lies inside the editor: " + record.mapToItem(editor, 0, 0).y)
            mouseClick(record)
            tryVerify(() => sheet.session.group.icon === "http://127.0.0.1:1/icons/one.svg")
            tryVerify(() => navigator.depth === 1 && !navigator.busy, 3000, "back on the form")
        }

        function test_removed_members_slide_out_and_go_in_one_edit() {
            probe.putGroup(7, "G", ["DIRECT", "REJECT", "Third"])
            tryVerify(() => probe.groupNames().indexOf("G") >= 0)
            const sheet = openStoredSheet("7")
            mouseClick(findByName(sheet, "proxiesRow"))
            tryVerify(() => findByName(sheet, "groupMembersEditor") !== null)
            const editor = findByName(sheet, "groupMembersEditor")
            tryVerify(() => findByName(editor, "member_REJECT") !== null)
            editor.handleRemove("DIRECT")
            editor.handleRemove("Third")
            compare(findByName(editor, "member_REJECT").position, "single", "the row that stays rounds both ends")
            compare(sheet.session.group.proxies.length, 3, "the rows slide out before the copy changes")
            tryVerify(() => findByName(editor, "memberSlot_DIRECT").dismissing)
            tryVerify(() => JSON.stringify(sheet.session.group.proxies) === JSON.stringify(["REJECT"]), 3000)
            compare(editor.removing.length, 0)
            compare(probe.groupNames().indexOf("G") >= 0, true)
        }

        function test_rules_move_by_long_press_drag() {
            probe.putRule(1, "c.com")
            probe.putRule(2, "b.com")
            probe.putRule(3, "a.com")
            const lines = () => JSON.stringify(probe.ruleLines().map(l => l.split(",")[1]))
            tryVerify(() => lines() === JSON.stringify(["a.com", "b.com", "c.com"]))
            const view = createTemporaryObject(rulesComponent, root)
            tryVerify(() => findByName(view, "ruleRow_3") !== null && findByName(view, "ruleRow_1") !== null)
            const row = findByName(view, "ruleRow_3")
            tryVerify(() => row.height > 0)
            const y = row.height / 2
            const step = row.height

            // Pressed and moved at once: no drag, the order stays.
            mousePress(row, 120, y)
            mouseMove(row, 120, y + step, -1, Qt.LeftButton)
            mouseMove(row, 120, y + 2 * step, -1, Qt.LeftButton)
            mouseRelease(row, 120, y + 2 * step)
            compare(row.dragged, false)
            compare(lines(), JSON.stringify(["a.com", "b.com", "c.com"]))

            // A long press picks the row up; released over the last row, it goes last.
            mousePress(row, 120, y)
            tryVerify(() => row.dragged, 3000)
            mouseMove(row, 120, y + step, -1, Qt.LeftButton)
            mouseMove(row, 120, y + 2 * step, -1, Qt.LeftButton)
            verify(findByName(findByName(view, "ruleRow_1").parent, "dropMark").visible)
            mouseRelease(row, 120, y + 2 * step)
            tryVerify(() => lines() === JSON.stringify(["b.com", "c.com", "a.com"]))
            // The long press neither edits nor selects.
            compare(view.selection.length, 0)
            compare(findByName(view, "ruleRow_3").dragged, false)
            compare(findByName(root.Window.window.contentItem, "customRuleForm"), null)

            // Up again by one row (pressed away from the last release, which would make a double click).
            const last = findByName(view, "ruleRow_3")
            tryCompare(last.parent, "index", 2, 3000, "the list has followed the store")
            tryCompare(last.parent, "y", 2 * step, 3000, "the row stands in its new place")
            mousePress(last, 60, y)
            tryVerify(() => last.dragged, 3000)
            mouseMove(last, 60, y - step, -1, Qt.LeftButton)
            mouseRelease(last, 60, y - step)
            tryVerify(() => lines() === JSON.stringify(["b.com", "a.com", "c.com"]))
            // The dropped row keeps the focus once the list stands in the new order.
            tryCompare(last.parent, "y", step, 3000, "the row stands in its new place")
            verify(last.activeFocus, "the dropped row has the focus")

            // Ctrl+Down moves the focused rule by one row, as a drag would, at once after
            // a drop; the moved row keeps the focus, so the next key moves it again.
            const first = findByName(view, "ruleRow_2")
            compare(first.parent.index, 0)
            first.forceActiveFocus()
            verify(first.activeFocus)
            keyClick(Qt.Key_Down, Qt.ControlModifier)
            tryVerify(() => lines() === JSON.stringify(["a.com", "b.com", "c.com"]), 3000)
            tryCompare(first.parent, "y", step, 3000, "the row stands in its new place")
            verify(first.activeFocus, "the moved row keeps the focus")
            keyClick(Qt.Key_Down, Qt.ControlModifier)
            tryVerify(() => lines() === JSON.stringify(["a.com", "c.com", "b.com"]), 3000)
            tryCompare(first.parent, "y", 2 * step, 3000)
            verify(first.activeFocus)
        }

        function test_groups_move_by_drag_and_by_keyboard() {
            probe.putGroup(1, "A", [])
            probe.putGroup(2, "B", [])
            const view = createTemporaryObject(groupsComponent, root)
            tryVerify(() => findByName(view, "groupRow_B") !== null)
            const handle = findByName(view, "groupHandle_A")
            verify(handle)
            mousePress(handle, handle.width / 2, handle.height / 2)
            tryVerify(() => handle.dragging)
            const b = findByName(view, "groupRow_B")
            const p = b.mapToItem(handle, b.width / 2, b.height * 0.75)
            mouseMove(handle, p.x, p.y)
            compare(handle.dropAt, 1)
            mouseRelease(handle, p.x, p.y)
            tryVerify(() => JSON.stringify(probe.groupNames()) === JSON.stringify(["B", "A"]))

            const rowA = findByName(view, "groupRow_A")
            rowA.forceActiveFocus()
            keyClick(Qt.Key_Up, Qt.ControlModifier)
            tryVerify(() => JSON.stringify(probe.groupNames()) === JSON.stringify(["A", "B"]))
            tryVerify(() => rowA.y < findByName(view, "groupRow_B").y, 3000, "A stands first")
            verify(rowA.activeFocus, "the moved row keeps the focus")
            keyClick(Qt.Key_Down, Qt.ControlModifier)
            tryVerify(() => JSON.stringify(probe.groupNames()) === JSON.stringify(["B", "A"]))
        }
    }
}
