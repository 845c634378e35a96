import QtQuick
import QtTest
import Quorvel.Widgets
import Quorvel.Views.Monitoring

// The network diagnostics screen on a state whose attempts answer at once: the
// folded manual section, Enter moving from the target to the port and starting
// a run, Tab in reading order, the summary and result panels appearing, the
// busy buttons, a refused target's toast and the copied report.
Item {
    id: root
    width: 800
    height: 900

    NetworkDiagnosticsView {
        id: view
        anchors.fill: parent
        viewState: diagState
    }

    SignalSpy { id: toasts; target: diagState; signalName: "toast" }

    TestCase {
        name: "NetworkDiagnostics"
        when: windowShown

        function find(name) {
            const found = findChild(view, name)
            verify(found !== null, name)
            return found
        }

        function test_1_manualSectionFoldedThenEnterFlows() {
            verify(!find("targetField").visible)
            verify(!find("summaryPanel").visible)
            verify(!find("resultPanel").visible)
            compare(find("tunNotCheckedPill").text, "尚未检测")
            compare(find("mixedPortPill").text, "127.0.0.1:7890")
            mouseClick(find("manualFold"))
            verify(find("targetField").visible)

            // Empty target: the toast, nothing run.
            const target = find("targetField")
            target.input.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            verify(find("portField").input.activeFocus, "Tab: target, then port")
            keyClick(Qt.Key_Tab)
            verify(find("countField").input.activeFocus, "then count")
            keyClick(Qt.Key_Tab)
            verify(find("manualStart").activeFocus, "then the start button")
            keyClick(Qt.Key_Return)
            compare(toasts.count, 1)
            compare(toasts.signalArguments[0][0], "请输入正确的地址和端口")

            target.input.forceActiveFocus()
            keyClick(Qt.Key_L); keyClick(Qt.Key_O)
            keyClick(Qt.Key_Return)
            verify(find("portField").input.activeFocus, "Enter in the target moves to the port")
            // Port and count take digits only, as typed.
            keyClick(Qt.Key_8); keyClick("x"); keyClick(":"); keyClick(Qt.Key_0); keyClick("-")
            compare(diagState.portText, "80")
            find("countField").text = ""
            find("countField").input.forceActiveFocus()
            keyClick("-"); keyClick(Qt.Key_2); keyClick("e")
            compare(diagState.countText, "2")
            find("portField").input.forceActiveFocus()
            keyClick(Qt.Key_Return)
            tryCompare(diagState, "running", true)
            verify(!find("targetField").enabled, "fields disabled while busy")
            verify(!find("manualClear").enabled)
            verify(find("manualStop").enabled)
            compare(find("currentNodeButton").text, "检测中")
            clock.advance(450)
            tryCompare(diagState, "running", false)
            verify(find("summaryPanel").visible)
            verify(find("resultPanel").visible)
            compare(diagState.attempts.length, 2)
            compare(diagState.attempts[1].title, "#2 连接成功 20ms")
            compare(find("currentNodeButton").text, "检测当前节点")
        }

        function test_2_copyReport() {
            mouseClick(find("copyReport"))
            verify(clock.copied.startsWith("TCPing lo:80\n结果：2/2 成功\n"), clock.copied)
            compare(toasts.signalArguments[toasts.count - 1][0], "诊断结果已复制")
            mouseClick(find("currentNodeClear"))
            verify(!find("summaryPanel").visible)
        }
    }
}
