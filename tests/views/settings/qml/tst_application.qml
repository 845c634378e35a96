import QtQuick
import QtTest
import Quorvel.Widgets
import Quorvel.Views.Settings
import Quorvel.State as QS

Item {
    id: root
    width: 1000
    height: 900

    QS.ProviderWatch { id: app; provider: "appSettingProvider" }
    Component { id: pageComponent; ApplicationSettingView { anchors.fill: parent } }

    TestCase {
        name: "ApplicationSettingView"
        when: windowShown
        property var page: null
        readonly property var fields: ["minimizeOnExit", "autoLaunch", "silentLaunch", "autoRun", "isAnimateToPage",
                                       "openLogs", "closeConnections", "onlyStatisticsProxy", "autoCheckUpdate"]

        // Offscreen, a frame is drawn only when something changed, and waitForRendering
        // would run to its time-out; asking for a frame first ends the wait on the next
        // one, with every item polished and laid out.
        function waitForFrame(item) {
            item.Window.window.update()
            waitForRendering(item)
        }

        function init() {
            app.patch({ minimizeOnExit: true, autoLaunch: false, silentLaunch: false, autoRun: false,
                        isAnimateToPage: true, openLogs: true, closeConnections: true,
                        onlyStatisticsProxy: false, autoCheckUpdate: true })
            page = createTemporaryObject(pageComponent, root)
            verify(page)
            waitForFrame(page)
        }
        function cleanup() {
            while (BackDispatcher.count > 0 && BackDispatcher.dispatch()) {}
            tryVerify(() => findChild(root.parent, "resetDialog") === null, 1000)
        }
        function settledDialog(name) {
            let d = null
            tryVerify(() => { d = findChild(root.parent, name); return d && d.shown })
            return d
        }

        function test_rows_in_order() {
            const titles = ["Minimize on exit", "Auto launch", "SilentLaunch", "AutoRun", "Tab animation", "Logcat",
                            "Auto close connections", "Only statistics proxy", "Auto check updates"]
            let lastY = -1
            fields.forEach((f, i) => {
                const row = findChild(page, f)
                verify(row, f)
                verify(row.visible && row.enabled, f)
                compare(row.title, titles[i])
                verify(row.y > lastY, f)
                lastY = row.y
            })
            const reset = findChild(page, "resetAppItem")
            verify(reset.y > lastY)
            compare(reset.title, "重置数据")
        }

        function test_switch_writes_only_its_field_data() {
            return fields.map(f => ({ tag: f, field: f }))
        }
        function test_switch_writes_only_its_field(data) {
            const before = Object.assign({}, app.value)
            const row = findChild(page, data.field)
            compare(row.checked, before[data.field])
            mouseClick(row)
            tryCompare(app.value, data.field, !before[data.field])
            for (const f of fields) {
                if (f !== data.field)
                    compare(app.value[f], before[f], f)
            }
            compare(row.checked, !before[data.field])
        }

        function test_reset_answers_data() {
            return [
                { tag: "cancel", button: "cancelButton", runs: 0 },
                { tag: "dismissed", button: null, runs: 0 },
                { tag: "confirm", button: "confirmButton", runs: 1 },
            ]
        }
        function test_reset_answers(data) {
            const row = findChild(page, "resetAppItem")
            let runs = 0
            row.runReset = () => { runs += 1 }
            mouseClick(row)
            const d = settledDialog("resetDialog")
            compare(findChild(d, "cancelButton").text, "取消")
            compare(findChild(d, "confirmButton").text, "确认重置")
            if (data.button)
                mouseClick(findChild(d, data.button))
            else
                BackDispatcher.dispatch()
            // Settled, or already gone: a closing dialog settles first and is destroyed after
            // its closing animation, which a loaded machine can finish before the first check.
            tryVerify(() => !d.result || d.result.settled)
            // The answer reaches the row a turn after the dialog settles.
            tryVerify(() => runs === data.runs && row.busy === (data.runs === 1))
            wait(50)
            compare(runs, data.runs)
            compare(row.busy, data.runs === 1)
            compare(row.enabled, data.runs === 0)
            tryVerify(() => (findChild(row, "resetRing") !== null) === (data.runs === 1))
            tryVerify(() => (findChild(row, "resetChevron") !== null) === (data.runs === 0))
        }

        // ---------------------------------------------------------------- keyboard
        // The row (or the row around the control) that holds the keyboard's focus.
        function focusedName(names) {
            for (let it = root.Window.window.activeFocusItem; it; it = it.parent) {
                if (names.indexOf(it.objectName) >= 0)
                    return it.objectName
            }
            return ""
        }
        function tabTo(names, name) {
            for (let i = 0; i < 3 * names.length && focusedName(names) !== name; ++i)
                keyClick(Qt.Key_Tab)
            compare(focusedName(names), name)
        }
        function test_keyboard_walks_the_rows_in_reading_order() {
            const names = fields.concat(["resetAppItem"])
            page.forceActiveFocus()
            const seen = []
            for (let i = 0; i < 2 * names.length; ++i) {
                keyClick(Qt.Key_Tab)
                const name = focusedName(names)
                if (name.length > 0 && seen.indexOf(name) < 0) {
                    seen.push(name)
                    // The control that has the focus (the row, or a switch row's switch)
                    // shows it, and it is on screen.
                    const focused = root.Window.window.activeFocusItem
                    verify(focused.visualFocus, name)
                    const y = focused.mapToItem(page, 0, 0).y
                    verify(y >= 0 && y + focused.height <= page.height, name)
                }
            }
            compare(seen, names)
            // Shift+Tab walks back.
            tabTo(names, "autoRun")
            keyClick(Qt.Key_Backtab)
            compare(focusedName(names), "silentLaunch")
        }
        function test_keyboard_enter_flips_a_switch_row() {
            const names = fields.concat(["resetAppItem"])
            page.forceActiveFocus()
            tabTo(names, "autoLaunch")
            const before = app.value
            keyClick(Qt.Key_Return)
            tryCompare(app.value, "autoLaunch", true)
            keyClick(Qt.Key_Enter)
            tryCompare(app.value, "autoLaunch", false)
            for (const f of fields)
                compare(app.value[f], before[f], f)
        }
        function test_keyboard_reset_dialog_data() {
            return [
                { tag: "escape dismisses", confirm: false },
                { tag: "enter on the confirm button confirms", confirm: true },
            ]
        }
        function test_keyboard_reset_dialog(data) {
            const names = fields.concat(["resetAppItem"])
            const row = findChild(page, "resetAppItem")
            let runs = 0
            row.runReset = () => { runs += 1 }
            page.forceActiveFocus()
            tabTo(names, "resetAppItem")
            keyClick(Qt.Key_Return)
            const d = settledDialog("resetDialog")
            // Held apart from the dialog, which is gone once it has closed.
            const result = d.result
            if (data.confirm) {
                // The dialog's buttons in reading order; the focused one shows it and Enter presses it.
                const buttons = ["cancelButton", "confirmButton"]
                tabTo(buttons, "cancelButton")
                verify(findChild(d, "cancelButton").visualFocus)
                keyClick(Qt.Key_Tab)
                compare(focusedName(buttons), "confirmButton")
                verify(findChild(d, "confirmButton").visualFocus)
                keyClick(Qt.Key_Return)
            } else {
                keyClick(Qt.Key_Escape)
            }
            tryVerify(() => result.settled)
            tryVerify(() => runs === (data.confirm ? 1 : 0) && row.busy === data.confirm)
            wait(50)
            compare(runs, data.confirm ? 1 : 0)
        }

        function test_busy_row_opens_no_dialog_and_a_failure_frees_it() {
            const row = findChild(page, "resetAppItem")
            let runs = 0
            row.runReset = () => { runs += 1 }
            row.busy = true
            mouseClick(row)
            row.ask()
            wait(50)
            compare(findChild(root.parent, "resetDialog"), null)
            compare(runs, 0)
            SettingsEffects.resetFailed("disk is read-only")
            compare(row.busy, false)
            verify(row.enabled)
            tryVerify(() => findChild(row, "resetChevron") !== null)
        }
    }
}
