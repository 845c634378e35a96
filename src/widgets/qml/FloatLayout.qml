import QtQuick

// Content with a floating button in the bottom-right corner, 16 from both edges.
Item {
    id: root
    default property alias content: body.data
    property Item floating: null
    onFloatingChanged: if (floating) floating.parent = corner
    Item { id: body; anchors.fill: parent }
    Item {
        id: corner
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        width: childrenRect.width
        height: childrenRect.height
    }
}
