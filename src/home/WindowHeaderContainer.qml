import QtQuick
import Quorvel.Widgets

// The client's own title bar over every page: the page starts 40 px below the
// top of the window and the header lies on top of it.
Item {
    id: container
    objectName: "windowHeaderContainer"

    readonly property int headerHeight: 40
    default property alias content: page.data

    Item {
        id: page
        objectName: "windowHeaderPage"
        anchors.fill: parent
        anchors.topMargin: container.headerHeight
    }

    Rectangle {
        objectName: "windowHeader"
        anchors.left: parent.left
        anchors.right: parent.right
        height: container.headerHeight
        color: "transparent"
    }
}
