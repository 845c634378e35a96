import QtQuick
import QtTest
import Quorvel.Widgets
import Quorvel.Views.Overrides

Item {
    id: root
    width: 1280
    height: 800

    Component {
        id: overrideComponent
        OverrideView { anchors.fill: parent; profileId: "1" }
    }
    // The screen as the profiles page opens it: pushed over another page.
    Component {
        id: navComponent
        CommonNavigator {
            anchors.fill: parent
            initialItem: Item { objectName: "pageBelow" }
        }
    }
    Component {
        id: pushedComponent
        OverrideView { profileId: "1" }
    }
    Component {
        id: scriptsComponent
        ScriptsView {}
    }
    Component {
        id: globalComponent
        GlobalRulesView { anchors.fill: parent }
    }

    TestCase {
        id: tc
        name: "OverrideView"
        when: windowShown

        property var page: null

        function byName(name) { return findChild(page, name) }
        function inWindow(name) { return findChild(root.Window.window.contentItem, name) }
        function openDialog(button) {
            mouseClick(button)
            let dialog = null
            tryVerify(() => (dialog = inWindow("ruleDialog")) !== null && dialog.shown, 3000)
            return dialog
        }
        function fill(dialog, content, target) {
            const contentField = findChild(dialog, "contentField")
            contentField.text = content
            if (target !== undefined)
                findChild(dialog, "targetField").text = target
        }

        function init() {
            probe.clear()
            tryVerify(() => probe.contents(1).length === 0 && probe.contents(0).length === 0)
            probe.putProfile(1)
            tryVerify(() => probe.mode(1) === 0)
        }
        function cleanup() {
            const dialog = inWindow("ruleDialog")
            if (dialog)
                dialog.closeWith(undefined)
            tryVerify(() => inWindow("ruleDialog") === null, 3000)
        }

        function test_mode_cards_switch_the_content() {
            page = createTemporaryObject(overrideComponent, root)
            verify(page)
            tryVerify(() => byName("mode_standard") && byName("mode_standard").isSelected)
            verify(byName("addButton").visible)
            verify(byName("globalRulesEntry").visible)
            mouseClick(byName("mode_script"))
            tryVerify(() => probe.mode(1) === 1)
            tryVerify(() => byName("mode_script").isSelected)
            compare(byName("mode_standard").isSelected, false)
            compare(byName("globalRulesEntry").visible, false)
            tryVerify(() => byName("toScriptsButton") !== null)
            compare(byName("modeDescription").text,
                    "Script mode, use external extension scripts, provide one-click override configuration capability")
            // Tapping the selected card keeps the mode.
            mouseClick(byName("mode_script"))
            wait(50)
            compare(probe.mode(1), 1)
            mouseClick(byName("mode_standard"))
            tryVerify(() => probe.mode(1) === 0)
            tryVerify(() => byName("globalRulesEntry").visible)
        }

        function test_deleted_profile_falls_back_to_standard() {
            page = createTemporaryObject(overrideComponent, root)
            mouseClick(byName("mode_overwriteTypeCustom"))
            tryVerify(() => probe.mode(1) === 2)
            probe.deleteProfile(1)
            tryVerify(() => byName("mode_standard").isSelected)
            mouseClick(byName("mode_script"))
            wait(50)
            compare(byName("mode_standard").isSelected, true)
            compare(probe.mode(1), -1)
        }

        function test_add_rule_through_the_dialog() {
            page = createTemporaryObject(overrideComponent, root)
            tryVerify(() => byName("addButton") && byName("addButton").visible)
            let dialog = openDialog(byName("addButton"))
            compare(findChild(dialog, "typeButton").text, "DOMAIN")
            compare(findChild(dialog, "targetField").text, "DIRECT")
            compare(findChild(dialog, "flagCards").visible, false)

            // Empty content: the message, and the dialog stays.
            mouseClick(findChild(dialog, "confirmButton"))
            compare(findChild(dialog, "contentField").errorText, "Content cannot be empty")
            verify(dialog.shown)
            // A comma would make another rule line: refused with its reason.
            fill(dialog, "a.com,REJECT")
            mouseClick(findChild(dialog, "confirmButton"))
            compare(findChild(dialog, "contentField").errorText, "Content cannot contain a comma or a line break")
            compare(probe.contents(1).length, 0)

            fill(dialog, "first.com")
            mouseClick(findChild(dialog, "confirmButton"))
            tryVerify(() => probe.contents(1).length === 1)
            tryVerify(() => inWindow("ruleDialog") === null, 3000)

            // Enter in the content submits; the new rule goes on top.
            dialog = openDialog(byName("addButton"))
            fill(dialog, "second.com", "REJECT")
            findChild(dialog, "contentField").input.forceActiveFocus()
            keyClick(Qt.Key_Return)
            tryVerify(() => probe.contents(1).length === 2)
            compare(probe.contents(1), ["second.com", "first.com"])
            compare(probe.targets(1), ["REJECT", "DIRECT"])
        }

        function test_edit_keeps_place_and_select_all_then_delete() {
            probe.addRule(1, 11, "c.com", "DIRECT")
            probe.addRule(1, 12, "b.com", "DIRECT")
            probe.addRule(1, 13, "a.com", "Proxy")
            page = createTemporaryObject(overrideComponent, root)
            tryVerify(() => byName("rule_11") !== null && byName("rule_13") !== null)
            // An added rule aimed at a group is drawn invalid with the info button.
            verify(findChild(byName("rule_13"), "infoButton").visible)
            compare(findChild(byName("rule_11"), "infoButton").visible, false)

            const dialog = openDialog(byName("rule_12"))
            compare(dialog.title, "Edit rule")
            fill(dialog, "bb.com")
            mouseClick(findChild(dialog, "confirmButton"))
            tryVerify(() => probe.contents(1)[1] === "bb.com")
            compare(probe.contents(1), ["a.com", "bb.com", "c.com"])
            tryVerify(() => inWindow("ruleDialog") === null, 3000)

            // Selecting: the check box, then "Select all" twice, then once more and delete.
            mouseClick(findChild(byName("rule_11"), "selectBox"))
            tryVerify(() => byName("selectAllButton").visible)
            compare(byName("addButton").visible, false)
            mouseClick(byName("selectAllButton"))
            tryVerify(() => findChild(byName("rule_12"), "selectBox").checked)
            mouseClick(byName("selectAllButton"))
            tryVerify(() => byName("addButton").visible)
            mouseClick(findChild(byName("rule_11"), "selectBox"))
            // While selecting, a press on a row selects it instead of editing.
            tryVerify(() => byName("deleteButton").visible)
            mouseClick(byName("rule_13"))
            tryVerify(() => findChild(byName("rule_13"), "selectBox").checked)
            // The delete button and "Select all" stand side by side.
            tryVerify(() => byName("selectAllButton").mapToItem(root, 0, 0).x
                      >= byName("deleteButton").mapToItem(root, 0, 0).x + byName("deleteButton").width)
            mouseClick(byName("deleteButton"))
            let question = null
            tryVerify(() => (question = inWindow("deleteQuestion")) !== null && question.shown, 3000)
            compare(question.text, "Are you sure you want to delete the selected Rule?")
            question.closeWith(true)
            tryVerify(() => probe.contents(1).length === 1)
            compare(probe.contents(1), ["bb.com"])
        }

        function test_keyboard_moves_a_row() {
            probe.addRule(1, 21, "z.com", "DIRECT")
            probe.addRule(1, 22, "y.com", "DIRECT")
            page = createTemporaryObject(overrideComponent, root)
            tryVerify(() => byName("rule_22") !== null)
            byName("rule_22").forceActiveFocus()
            keyClick(Qt.Key_Down, Qt.ControlModifier)
            tryVerify(() => probe.contents(1)[0] === "z.com")
            compare(probe.contents(1), ["z.com", "y.com"])
        }

        function test_long_press_drags_a_row() {
            probe.addRule(1, 41, "c.com", "DIRECT")
            probe.addRule(1, 42, "b.com", "DIRECT")
            probe.addRule(1, 43, "a.com", "DIRECT")
            page = createTemporaryObject(overrideComponent, root)
            tryVerify(() => byName("rule_41") !== null && byName("rule_43") !== null)
            compare(probe.contents(1), ["a.com", "b.com", "c.com"])
            const row = byName("rule_43")
            const y = row.height / 2
            const step = row.height

            // Pressed and moved at once: no drag, the order stays.
            mousePress(row, 120, y)
            mouseMove(row, 120, y + step, -1, Qt.LeftButton)
            mouseMove(row, 120, y + 2 * step, -1, Qt.LeftButton)
            mouseRelease(row, 120, y + 2 * step)
            wait(50)
            compare(probe.contents(1), ["a.com", "b.com", "c.com"])
            compare(row.dragged, false)

            // A long press picks the row up; released over the last row, it goes last.
            mousePress(row, 120, y)
            tryVerify(() => row.dragged, 3000)
            mouseMove(row, 120, y + step, -1, Qt.LeftButton)
            mouseMove(row, 120, y + 2 * step, -1, Qt.LeftButton)
            verify(findChild(byName("rule_41").parent, "dropMark").visible)
            mouseRelease(row, 120, y + 2 * step)
            tryVerify(() => probe.contents(1)[2] === "a.com")
            compare(probe.contents(1), ["b.com", "c.com", "a.com"])
            // The long press neither edits nor selects.
            wait(50)
            compare(inWindow("ruleDialog"), null)
            compare(findChild(byName("rule_43"), "selectBox").checked, false)
            compare(byName("rule_43").dragged, false)

            // Held by its handle, a row moves up.
            const handle = findChild(byName("rule_41").parent, "dragHandle")
            mousePress(handle, handle.width / 2, handle.height / 2)
            tryVerify(() => byName("rule_41").dragged, 3000)
            mouseMove(handle, handle.width / 2, handle.height / 2 - step, -1, Qt.LeftButton)
            mouseRelease(handle, handle.width / 2, handle.height / 2 - step)
            tryVerify(() => probe.contents(1)[0] === "c.com")
            compare(probe.contents(1), ["c.com", "b.com", "a.com"])
        }

        function test_rule_dialog_keyboard() {
            page = createTemporaryObject(overrideComponent, root)
            tryVerify(() => byName("addButton") && byName("addButton").visible)
            let dialog = openDialog(byName("addButton"))
            // Focus starts on the type, and Tab follows the reading order.
            tryVerify(() => findChild(dialog, "typeButton").activeFocus)
            const order = [["contentField", true], ["targetField", true], ["targetMenuButton", false],
                           ["confirmButton", false]]
            for (const [name, isField] of order) {
                keyClick(Qt.Key_Tab)
                const item = isField ? findChild(dialog, name).input : findChild(dialog, name)
                tryVerify(() => item.activeFocus, 1000, name)
            }
            // Escape closes it with nothing stored.
            keyClick(Qt.Key_Escape)
            tryVerify(() => inWindow("ruleDialog") === null, 3000)
            compare(probe.contents(1).length, 0)

            // Enter in the target field submits too.
            dialog = openDialog(byName("addButton"))
            fill(dialog, "enter.com", "REJECT")
            findChild(dialog, "targetField").input.forceActiveFocus()
            keyClick(Qt.Key_Return)
            tryVerify(() => probe.contents(1).length === 1)
            compare(probe.targets(1), ["REJECT"])
            tryVerify(() => inWindow("ruleDialog") === null, 3000)

            // A refused field keeps the dialog, and Escape still leaves it.
            dialog = openDialog(byName("addButton"))
            findChild(dialog, "contentField").input.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(findChild(dialog, "contentField").errorText, "Content cannot be empty")
            verify(dialog.shown)
            keyClick(Qt.Key_Escape)
            tryVerify(() => inWindow("ruleDialog") === null, 3000)
            compare(probe.contents(1).length, 1)
        }

        function test_screen_keyboard() {
            probe.addRule(1, 51, "k.com", "DIRECT")
            page = createTemporaryObject(overrideComponent, root)
            tryVerify(() => byName("rule_51") !== null && byName("mode_standard") !== null)
            // The mode cards take focus left to right; Space picks one.
            byName("mode_standard").forceActiveFocus()
            keyClick(Qt.Key_Tab)
            tryVerify(() => byName("mode_script").activeFocus)
            verify(byName("mode_script").mapToItem(root, 0, 0).x > byName("mode_standard").mapToItem(root, 0, 0).x)
            keyClick(Qt.Key_Tab)
            tryVerify(() => byName("mode_overwriteTypeCustom").activeFocus)
            keyClick(Qt.Key_Backtab)
            tryVerify(() => byName("mode_script").activeFocus)
            keyClick(Qt.Key_Space)
            tryVerify(() => probe.mode(1) === 1)
            byName("mode_standard").forceActiveFocus()
            keyClick(Qt.Key_Space)
            tryVerify(() => probe.mode(1) === 0)

            // With a rule selected, Escape clears the selection and the screen stays.
            tryVerify(() => byName("rule_51") !== null)
            mouseClick(findChild(byName("rule_51"), "selectBox"))
            tryVerify(() => byName("deleteButton") && byName("deleteButton").visible)
            keyClick(Qt.Key_Escape)
            tryVerify(() => byName("addButton").visible)
            compare(findChild(byName("rule_51"), "selectBox").checked, false)
            verify(page.visible)
        }

        function test_escape_clears_the_selection_then_leaves() {
            probe.addRule(1, 61, "e.com", "DIRECT")
            const nav = createTemporaryObject(navComponent, root)
            tryVerify(() => nav.currentItem !== null && !nav.busy)
            const settled = () => nav.busy ? null : nav.currentItem
            // Without a selection, Escape leaves the screen at once.
            nav.pushRoute(pushedComponent, {}, "desktop")
            tryVerify(() => settled() !== null && settled().objectName === "overrideView")
            page = nav.currentItem
            tryVerify(() => byName("rule_61") !== null)
            keyClick(Qt.Key_Escape)
            tryVerify(() => settled() !== null && settled().objectName === "pageBelow")
            compare(nav.depth, 1)

            // With a rule selected, the first Escape clears the selection, the second leaves.
            nav.pushRoute(pushedComponent, {}, "desktop")
            tryVerify(() => settled() !== null && settled().objectName === "overrideView")
            page = nav.currentItem
            tryVerify(() => byName("rule_61") !== null)
            mouseClick(findChild(byName("rule_61"), "selectBox"))
            tryVerify(() => byName("deleteButton") && byName("deleteButton").visible)
            keyClick(Qt.Key_Escape)
            tryVerify(() => byName("addButton").visible)
            compare(findChild(byName("rule_61"), "selectBox").checked, false)
            compare(nav.depth, 2, "the screen stays")
            compare(nav.currentItem, page)
            keyClick(Qt.Key_Escape)
            tryVerify(() => settled() !== null && settled().objectName === "pageBelow")
            compare(nav.depth, 1)
            page = null
        }

        // The scripts screen: a saved script is listed; selecting it brings "Edit" and the
        // delete button before it; Escape clears the selection first; the delete asks first.
        function test_scripts_screen_select_and_delete() {
            const nav = createTemporaryObject(navComponent, root)
            tryVerify(() => nav.currentItem !== null && !nav.busy)
            const settled = () => nav.busy ? null : nav.currentItem
            nav.pushRoute(scriptsComponent, {}, "desktop")
            tryVerify(() => settled() !== null && settled().objectName === "scriptsView")
            page = nav.currentItem
            const scripts = byName("scriptsModel")
            verify(byName("emptyScripts").visible)
            // The record is stored before its file is written (this harness has no script folder).
            scripts.save("", "first", "const main = (config) => config")
            tryVerify(() => byName("scriptRow_first") !== null)
            verify(!byName("emptyScripts").visible)
            verify(byName("addButton").visible)
            verify(!byName("editButton").visible && !byName("deleteButton").visible)

            mouseClick(byName("scriptRow_first"))
            tryVerify(() => byName("editButton").visible)
            verify(byName("deleteButton").visible && !byName("addButton").visible)
            tryVerify(() => byName("deleteButton").mapToItem(root, 0, 0).x + byName("deleteButton").width
                      <= byName("editButton").mapToItem(root, 0, 0).x, 3000, "delete stands before edit")
            keyClick(Qt.Key_Escape)
            tryVerify(() => byName("addButton").visible)
            compare(scripts.chosenId, "")
            compare(nav.depth, 2, "the screen stays")

            mouseClick(byName("scriptRow_first"))
            tryVerify(() => byName("deleteButton").visible)
            mouseClick(byName("deleteButton"))
            let question = null
            tryVerify(() => (question = inWindow("scriptsQuestion")) !== null && question.shown, 3000)
            compare(question.text, "Are you sure you want to delete the current Script?")
            // Declined: the script and the selection stay.
            question.closeWith(false)
            tryVerify(() => inWindow("scriptsQuestion") === null, 3000)
            verify(byName("scriptRow_first") !== null)
            verify(byName("deleteButton").visible)
            compare(scripts.chosenLabel, "first")
            page = null
        }

        function test_global_rules_view_empty_then_listed() {
            page = createTemporaryObject(globalComponent, root)
            tryVerify(() => byName("emptyRules").visible)
            verify(byName("addButton").visible)
            compare(byName("selectAllButton").visible, false)
            probe.addRule(0, 31, "g.com", "REJECT")
            tryVerify(() => byName("rule_31") !== null)
            compare(byName("emptyRules").visible, false)
        }
    }
}
