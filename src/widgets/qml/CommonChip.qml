import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets

// Assist chip ("action") or input chip with a delete icon ("delete"); 32 high, radius 8.
T.AbstractButton {
    id: control
    property ColorScheme scheme: Theme.scheme
    property string type: "action"
    property string avatar: ""
    property string label
    signal deleted()
    hoverEnabled: true
    implicitHeight: 32
    leftPadding: avatar ? 8 : 12
    rightPadding: type === "delete" ? 4 : 12
    implicitWidth: leftPadding + rightPadding + row.implicitWidth

    background: RoundedBox {
        radius: 8
        color: "transparent"
        borderColor: control.scheme.outlineVariant
        borderWidth: 1
        StateLayer {
            radius: 8
            stateColor: control.scheme.onSurfaceVariant
            hovered: control.hovered
            pressed: control.pressed
            focused: control.visualFocus
        }
        FocusRing {
            scheme: control.scheme
            shapeRadius: 8
            shown: control.visualFocus
        }
    }
    contentItem: Item {
        implicitWidth: row.implicitWidth
        Row {
            id: row
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Icon {
                visible: control.avatar !== ""
                icon: control.avatar
                size: 18
                color: control.scheme.primary
                anchors.verticalCenter: parent.verticalCenter
            }
            M3Text {
                leftPadding: 4
                rightPadding: 4
                textStyle: "labelLarge"
                text: control.label
                color: control.scheme.onSurfaceVariant
                anchors.verticalCenter: parent.verticalCenter
            }
            CommonIconButton {
                objectName: "chipDelete"
                visible: control.type === "delete"
                compact: true
                iconName: Icons.close
                implicitWidth: 24
                implicitHeight: 24
                anchors.verticalCenter: parent.verticalCenter
                onClicked: control.deleted()
            }
        }
    }
}
