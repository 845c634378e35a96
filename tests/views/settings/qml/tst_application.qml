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
            tryVerify(() => d.result.settled)
            // The answer reaches the row a turn after the dialog settles.
            tryVerify(() => runs === data.runs && row.busy === (data.runs === 1))
            wait(50)
            compare(runs, data.runs)
            compare(row.busy, data.runs === 1)
            compare(row.enabled, data.runs === 0)
            tryVerify(() => (findChild(row, "resetRing") !== null) === (data.runs === 1))
            tryVerify(() => (findChild(row, "resetChevron") !== null) === (data.runs === 0))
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
