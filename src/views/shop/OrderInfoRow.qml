import QtQuick
import Quorvel.Widgets

// A label muted on the left, its value bold on the right.
Item {
    id: row
    property ColorScheme scheme: Theme.scheme
    property string label
    property string value
    implicitHeight: Math.max(left.implicitHeight, right.implicitHeight) + 8
    M3Text {
        id: left
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, parent.width / 2)
        elide: Text.ElideRight
        textStyle: "bodyMedium"
        color: row.scheme.onSurfaceVariant
        text: row.label
    }
    M3Text {
        id: right
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, parent.width - left.width - 12)
        horizontalAlignment: Text.AlignRight
        elide: Text.ElideMiddle
        textStyle: "bodyMedium"
        fontWeight: Font.Bold
        color: row.scheme.onSurface
        text: row.value
    }
}
