import QtQuick

// While inactive, its content stays visible but takes no input.
Item {
    property bool active: true
    default property alias content: holder.data
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    Item { id: holder; anchors.fill: parent; enabled: parent.active }
}
