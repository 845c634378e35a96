import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets
import Quorvel.Views.Dashboard

// The round connect button: filled with the accent while connected, the surface otherwise.
T.AbstractButton {
    id: control
    property ColorScheme scheme: Theme.scheme
    required property bool connected
    required property string statusText
    readonly property color accent: DashboardRules.accent
    readonly property color ink: connected ? DashboardRules.onAccent : accent
    objectName: "powerButton"
    implicitWidth: 154
    implicitHeight: 154
    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    Accessible.name: statusText

    background: Rectangle {
        objectName: "powerCircle"
        radius: width / 2
        color: control.connected ? control.accent : control.scheme.surface
        border.width: 1
        border.color: DashboardRules.withAlpha(control.accent, control.connected ? 0.55 : 0.30)
        Behavior on color { ColorAnimation { duration: 220 } }
        StateLayer {
            radius: width / 2
            exponent: 2
            stateColor: control.ink
            hovered: control.hovered
            pressed: control.pressed
            focused: control.visualFocus
        }
        FocusRing {
            scheme: control.scheme
            shapeRadius: width / 2
            shown: control.visualFocus
        }
    }
    contentItem: Item {
        Rectangle {
            objectName: "powerRing"
            anchors.centerIn: parent
            width: 118
            height: 118
            radius: 59
            color: "transparent"
            border.width: 2
            border.color: DashboardRules.withAlpha(control.accent, control.connected ? 0.42 : 0.30)
            Column {
                anchors.centerIn: parent
                spacing: 4
                Icon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    icon: Icons.powerSettingsNew
                    size: 44
                    color: control.ink
                }
                M3Text {
                    objectName: "powerStatus"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(implicitWidth, 110)
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    textStyle: "titleSmall"
                    fontWeight: Font.Bold
                    color: control.ink
                    text: control.statusText
                }
            }
        }
    }
}
