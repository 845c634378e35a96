import QtQuick
import QtTest
import Quorvel.Widgets
import Quorvel.Views.Settings
import Quorvel.State as QS
import Quorvel.Enums

Item {
    id: root
    width: 1000
    height: 800

    QS.ProviderWatch { id: clash; provider: "patchClashConfigProvider" }
    Component { id: configComponent; ConfigView { anchors.fill: parent } }

    TestCase {
        name: "ConfigView"
        when: windowShown
        property var page: null

        // Offscreen, a frame is drawn only when something changed, and waitForRendering
        // would run to its time-out; asking for a frame first ends the wait on the next
        // one, with every item polished and laid out.
        function waitForFrame(item) {
            item.Window.window.update()
            waitForRendering(item)
        }

        function init() {
            clash.patch({ mixedPort: 7890, port: 0, socksPort: 0, redirPort: 0, tproxyPort: 0,
                          keepAliveInterval: 30, findProcessMode: Enums.FindProcessMode.always })
            page = createTemporaryObject(configComponent, root)
            verify(page)
            waitForFrame(page)
        }
        function cleanup() {
            while (BackDispatcher.count > 0 && BackDispatcher.dispatch()) {}
            tryVerify(() => findChild(root.parent, "portDialog") === null, 1000)
            tryVerify(() => findChild(root.parent, "inputField") === null, 1000)
        }
        function ports() {
            const v = clash.value
            return [v.mixedPort, v.port, v.socksPort, v.redirPort, v.tproxyPort]
        }
        function openPorts() {
            mouseClick(findChild(page, "portItem"))
            let d = null
            tryVerify(() => { d = findChild(root.parent, "portDialog"); return d && d.shown })
            return d
        }
        function field(d, key) { return findChild(d, key + "Field") }
        function showMore(d) {
            mouseClick(findChild(d, "moreButton"))
            tryCompare(d, "showMore", true)
        }

        function test_rows_in_order() {
            const names = ["logLevel", "keepAliveInterval", "testUrl", "portItem", "hosts", "ipv6", "allowLan",
                           "unifiedDelay", "appendSystemDns", "findProcessMode", "tcpConcurrent", "geodataLoader",
                           "externalController"]
            let lastY = -1
            for (const n of names) {
                const row = findChild(page, n)
                verify(row, n)
                verify(row.visible && row.enabled, n)
                verify(row.y > lastY, n)
                lastY = row.y
            }
            compare(findChild(page, "portItem").subtitle, "7890")
        }

        function test_port_submit_data() {
            return [
                { tag: "valid", texts: ["7891", "0", "1080", "0", "0"], written: [7891, 0, 1080, 0, 0] },
                { tag: "leading zero conflicts", texts: ["7890", "0", "07890", "0", "0"], written: null,
                  error: ["mixedPort", "Please enter a different port"] },
                { tag: "mixed zero", texts: ["0", "0", "0", "0", "0"], written: null,
                  error: ["mixedPort", "Mixed Port must be between 1024 and 49151"] },
                { tag: "upper bound", texts: ["49152", "0", "0", "0", "0"], written: null,
                  error: ["mixedPort", "Mixed Port must be between 1024 and 49151"] },
                { tag: "control character", texts: ["78\t90", "0", "0", "0", "0"], written: null,
                  error: ["mixedPort", "Mixed Port must be a number"] },
            ]
        }
        function test_port_submit(data) {
            const d = openPorts()
            showMore(d)
            const keys = ["mixedPort", "port", "socksPort", "redirPort", "tproxyPort"]
            keys.forEach((k, i) => { field(d, k).text = data.texts[i] })
            mouseClick(findChild(d, "submitButton"))
            if (data.written) {
                // Settled, or already gone: a closing dialog settles first and is destroyed after
                // its closing animation, which a loaded machine can finish before the first check.
                tryVerify(() => !d.result || d.result.settled)
                compare(ports(), data.written)
            } else {
                verify(!d.result.settled)
                compare(field(d, data.error[0]).errorText, data.error[1])
                compare(ports(), [7890, 0, 0, 0, 0])
            }
        }

        function test_hidden_conflict_and_hidden_letters() {
            const d = openPorts()
            showMore(d)
            field(d, "socksPort").text = "7890"
            mouseClick(findChild(d, "moreButton"))
            tryCompare(d, "showMore", false)
            // The hidden Socks port still clashes with the mixed port.
            mouseClick(findChild(d, "submitButton"))
            compare(field(d, "mixedPort").errorText, "Please enter a different port")
            // Letters in a hidden field are not shown as an error but write nothing.
            field(d, "socksPort").text = "abc"
            field(d, "mixedPort").text = "7891"
            mouseClick(findChild(d, "submitButton"))
            compare(field(d, "mixedPort").errorText, "")
            verify(!d.result.settled)
            compare(ports(), [7890, 0, 0, 0, 0])
        }

        function test_port_reset_data() {
            return [ { tag: "confirmed", confirm: true }, { tag: "declined", confirm: false } ]
        }
        function test_port_reset(data) {
            clash.patch({ mixedPort: 8000, socksPort: 1080 })
            const d = openPorts()
            field(d, "mixedPort").text = "9000"
            mouseClick(findChild(d, "resetButton"))
            let answer = null
            tryVerify(() => { answer = findChild(root.parent, data.confirm ? "confirmButton" : "cancelButton")
                              return answer && answer.visible })
            let question = answer
            while (question && question.shown === undefined)
                question = question.parent
            tryVerify(() => question && question.shown)
            mouseClick(answer)
            if (data.confirm) {
                tryVerify(() => !d.result || d.result.settled)
                compare(ports(), [7890, 0, 0, 0, 0])
            } else {
                wait(50)
                verify(!d.result.settled)
                compare(field(d, "mixedPort").text, "9000")
                compare(ports(), [8000, 0, 1080, 0, 0])
            }
        }

        function test_find_process_switch() {
            const row = findChild(page, "findProcessMode")
            verify(row.checked)
            mouseClick(row)
            tryCompare(clash.value, "findProcessMode", Enums.FindProcessMode.off)
            verify(!row.checked)
            mouseClick(row)
            tryCompare(clash.value, "findProcessMode", Enums.FindProcessMode.always)
        }

        function test_keep_alive_input() {
            const row = findChild(page, "keepAliveInterval")
            row.open()
            let d = null
            tryVerify(() => { d = findChild(root.parent, "inputField"); return d && d.visible })
            d.text = "-5"
            keyClick(Qt.Key_Return)
            tryCompare(clash.value, "keepAliveInterval", -5)
            compare(row.subtitle, "-5 Seconds")
        }

        // An options row by keyboard: Enter opens its dialog, Tab walks the options in
        // order with the focus shown, Enter stores the focused one; Escape keeps the value.
        function test_keyboard_options_row_data() {
            return [ { tag: "enter", key: Qt.Key_Return, stored: Enums.LogLevel.warning },
                     { tag: "escape", key: Qt.Key_Escape, stored: Enums.LogLevel.info } ]
        }
        function test_keyboard_options_row(data) {
            clash.patch({ logLevel: Enums.LogLevel.info })
            page.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            const row = findChild(page, "logLevel")
            verify(row.activeFocus && row.visualFocus)
            keyClick(Qt.Key_Return)
            let list = null
            tryVerify(() => (list = findChild(root.parent, "optionsList")) !== null)
            let d = list
            while (d && d.shown === undefined)
                d = d.parent
            tryVerify(() => d.shown)
            const seen = []
            for (let i = 0; i < 8; ++i) {
                keyClick(Qt.Key_Tab)
                const item = root.Window.window.activeFocusItem
                if (seen.indexOf(item.objectName) >= 0)
                    break
                verify(item.visualFocus, item.objectName)
                seen.push(item.objectName)
            }
            compare(seen, ["option0", "option1", "option2", "option3", "option4"])
            while (root.Window.window.activeFocusItem.objectName !== "option2")
                keyClick(Qt.Key_Tab)
            keyClick(data.key)
            tryVerify(() => findChild(root.parent, "optionsList") === null)
            tryCompare(clash.value, "logLevel", data.stored)
        }
    }
}
