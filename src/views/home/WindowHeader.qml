import QtQuick
import Quorvel.Widgets
import Quorvel.Actions

// The 40-px band across the top of the window, standing in for the hidden system title
// bar: dragging it moves the window, a double click maximises or restores, and the
// buttons at its right end pin, minimise, maximise or restore, and close.
Item {
    id: header
    objectName: "windowHeader"

    property ColorScheme scheme: Theme.scheme
    property var window: Window.window
    // Read from the window when the header starts, then only after its own presses.
    property bool maximized: false
    property bool pinned: false
    readonly property color foreground: scheme.onSurfaceVariant

    // Rounded corners for a restored window, square ones for a maximised one. The
    // platform's window channel belongs to the application root, which connects here.
    signal cornerPreferenceRequested(bool round)

    function readFlags() {
        if (!window)
            return
        maximized = window.visibility === Window.Maximized
        pinned = (window.flags & Qt.WindowStaysOnTopHint) !== 0
    }
    function updateMaximized() {
        if (!window)
            return
        if (window.visibility === Window.Maximized) {
            window.showNormal()
            cornerPreferenceRequested(true)
        } else {
            window.showMaximized()
            cornerPreferenceRequested(false)
        }
        maximized = window.visibility === Window.Maximized
    }
    function updatePin() {
        if (!window)
            return
        window.flags = window.flags ^ Qt.WindowStaysOnTopHint
        pinned = (window.flags & Qt.WindowStaysOnTopHint) !== 0
    }
    function minimize() {
        if (window)
            window.showMinimized()
    }
    function backOrExit() {
        if (Actions.systemAction)
            Actions.systemAction.handleBackOrExitCommand()
    }

    Component.onCompleted: readFlags()

    MouseArea {
        objectName: "dragArea"
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        onPressed: if (header.window) header.window.startSystemMove()
        onDoubleClicked: header.updateMaximized()
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0

        HeaderButton {
            objectName: "pinButton"
            scheme: header.scheme
            glyph: header.pinned ? "pinFilled" : "pin"
            onClicked: header.updatePin()
        }
        HeaderButton {
            objectName: "minimizeButton"
            scheme: header.scheme
            glyph: "minimize"
            onClicked: header.minimize()
        }
        HeaderButton {
            objectName: "maximizeButton"
            scheme: header.scheme
            glyph: header.maximized ? "restore" : "maximize"
            onClicked: header.updateMaximized()
        }
        HeaderButton {
            objectName: "closeButton"
            scheme: header.scheme
            glyph: "close"
            onClicked: header.backOrExit()
        }
    }
}
