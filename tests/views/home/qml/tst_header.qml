import QtQuick
import QtTest
import Quorvel.Views.Home

Item {
    id: root
    width: 800
    height: 600

    Component {
        id: containerComponent
        WindowHeaderContainer {
            anchors.fill: parent
            Rectangle { objectName: "pageContent"; anchors.fill: parent; color: "red" }
        }
    }
    // A window stand-in with the calls and properties the header uses.
    Component {
        id: fakeWindow
        QtObject {
            property int visibility: Window.Windowed
            property int flags: Qt.Window
            property int moves: 0
            function showMaximized() { visibility = Window.Maximized }
            function showNormal() { visibility = Window.Windowed }
            function showMinimized() { visibility = Window.Minimized }
            function startSystemMove() { moves++; return true }
        }
    }

    TestCase {
        name: "WindowHeader"
        when: windowShown

        function init() { systemAction.reset() }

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
            return null
        }

        function test_pageStartsBelowTheHeader() {
            const c = createTemporaryObject(containerComponent, root)
            const page = findByName(c, "pageContent")
            compare(page.mapToItem(root, 0, 0).y, 40)
            compare(page.height, 560)
            compare(c.header.height, 40)
        }

        function test_buttons() {
            const c = createTemporaryObject(containerComponent, root)
            const w = createTemporaryObject(fakeWindow, root)
            c.window = w
            c.header.readFlags()
            const spy = createTemporaryQmlObject('import QtTest; SignalSpy { signalName: "cornerPreferenceRequested" }', root)
            spy.target = c.header
            mouseClick(findByName(c, "maximizeButton"))
            compare(w.visibility, Window.Maximized)
            verify(c.header.maximized)
            compare(findByName(c, "maximizeButton").glyph, "restore", "two squares while maximised")
            compare(spy.signalArguments[0][0], false, "maximising asks for square corners")
            mouseClick(findByName(c, "maximizeButton"))
            compare(w.visibility, Window.Windowed)
            compare(spy.signalArguments[1][0], true, "restoring asks for rounded ones")
            mouseClick(findByName(c, "pinButton"))
            verify((w.flags & Qt.WindowStaysOnTopHint) !== 0)
            verify(c.header.pinned)
            mouseClick(findByName(c, "pinButton"))
            verify((w.flags & Qt.WindowStaysOnTopHint) === 0)
            mouseClick(findByName(c, "minimizeButton"))
            compare(w.visibility, Window.Minimized)
            mouseClick(findByName(c, "closeButton"))
            tryCompare(systemAction, "backOrExitCalls", 1)
        }

        function test_band() {
            const c = createTemporaryObject(containerComponent, root)
            const w = createTemporaryObject(fakeWindow, root)
            c.window = w
            const band = findByName(c, "dragArea")
            mousePress(band, 100, 20)
            mouseRelease(band, 100, 20)
            compare(w.moves, 1, "a press on the band moves the window")
            mouseDoubleClickSequence(band, 100, 20)
            compare(w.visibility, Window.Maximized, "a double click maximises")
        }

        function test_ctrlW() {
            const c = createTemporaryObject(containerComponent, root)
            c.forceActiveFocus()
            keyClick(Qt.Key_W, Qt.ControlModifier)
            tryCompare(systemAction, "backOrExitCalls", 1)
        }
    }
}
