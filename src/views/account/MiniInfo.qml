import QtQuick
import Quorvel.Widgets

// A small icon and a one-line text cut with an ellipsis.
Item {
    id: root
    property ColorScheme scheme: Theme.scheme
    property string iconName
    property string text
    implicitWidth: icon.width + 4 + label.implicitWidth
    implicitHeight: Math.max(icon.height, label.implicitHeight)
    Icon {
        id: icon
        anchors.verticalCenter: parent.verticalCenter
        icon: root.iconName
        size: 16
        color: root.scheme.onSurfaceVariant
    }
    M3Text {
        id: label
        objectName: "miniText"
        anchors.left: icon.right
        anchors.leftMargin: 4
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        maximumLineCount: 1
        elide: Text.ElideRight
        textStyle: "bodySmall"
        color: root.scheme.onSurfaceVariant
        text: root.text
    }
}
