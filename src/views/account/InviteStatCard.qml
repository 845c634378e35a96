import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets

// One figure of the overview: a tinted icon square, the label muted and bold, the
// value in a heavy headline style.
Rectangle {
    id: root
    property ColorScheme scheme: Theme.scheme
    property string iconName
    property color tint: scheme.primary
    property string label
    property string value
    implicitHeight: Math.max(48, texts.implicitHeight) + 32
    radius: 16
    color: scheme.surfaceContainerLow
    border.width: 1
    border.color: scheme.outlineVariant

    Rectangle {
        id: square
        objectName: "statIcon"
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 48
        height: 48
        radius: 12
        color: Theme.withAlpha(root.tint, 0.14)
        Icon { anchors.centerIn: parent; icon: root.iconName; size: 26; color: root.tint }
    }
    ColumnLayout {
        id: texts
        anchors.left: square.right
        anchors.leftMargin: 16
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        M3Text {
            objectName: "statLabel"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            textStyle: "labelLarge"
            fontWeight: Font.Bold
            color: root.scheme.onSurfaceVariant
            text: root.label
        }
        M3Text {
            objectName: "statValue"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            textStyle: "headlineSmall"
            fontWeight: Font.Black
            color: root.scheme.onSurface
            text: root.value
        }
    }
}
