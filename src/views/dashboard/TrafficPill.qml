import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Dashboard

// One speed: an arrow on a tinted square in its colour, then the speed in bold.
Row {
    id: root
    property ColorScheme scheme: Theme.scheme
    required property string iconName
    required property color tint
    required property string text
    spacing: 6
    Rectangle {
        objectName: "pillSquare"
        anchors.verticalCenter: parent.verticalCenter
        width: 22
        height: 22
        radius: 6
        color: DashboardRules.withAlpha(root.tint, 0.12)
        Icon {
            anchors.centerIn: parent
            icon: root.iconName
            size: 16
            color: root.tint
        }
    }
    M3Text {
        objectName: "pillText"
        anchors.verticalCenter: parent.verticalCenter
        textStyle: "bodyMedium"
        fontWeight: Font.Bold
        color: root.scheme.onSurface
        text: root.text
    }
}
