import QtQuick
import Quorvel.Widgets
import Quorvel.State as QS

// The client's own title bar over every page: the page starts 40 px below the top of the
// window and the header lies on top of it. Ctrl+W anywhere in the window does what the
// header's close button does.
Item {
    id: container
    objectName: "windowHeaderContainer"

    readonly property int headerHeight: 40
    default property alias content: page.data
    // The header's window (tests give their own).
    property alias window: header.window
    property alias header: header

    Item {
        id: page
        objectName: "windowHeaderPage"
        anchors.fill: parent
        anchors.topMargin: container.headerHeight
    }

    WindowHeader {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        height: container.headerHeight
    }

    Shortcut {
        objectName: "closeWindowShortcut"
        sequence: "Ctrl+W"
        context: Qt.WindowShortcut
        onActivated: header.backOrExit()
    }
}
