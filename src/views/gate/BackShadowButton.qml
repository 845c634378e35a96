import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets
import Quorvel.Views.Gate

// A white raised square with a back arrow in the accent; 58 wide (48 compact).
T.AbstractButton {
    id: control
    property bool compact: false
    readonly property real side: compact ? 48 : 58
    implicitWidth: side
    implicitHeight: side
    hoverEnabled: true
    opacity: enabled ? 1 : 0.6
    background: Item {
        BoxGlow {
            objectName: "backGlow"
            anchors.fill: face
            glowRadius: 8
            spread: 0.1
            cornerRadius: 14 + glowRadius
            color: Qt.rgba(0, 0, 0, 0.12)
        }
        Rectangle {
            id: face
            objectName: "backFace"
            anchors.fill: parent
            radius: 14
            color: AuthRules.page
            StateLayer {
                radius: 14
                exponent: 2
                stateColor: AuthRules.accent
                hovered: control.hovered
                pressed: control.pressed
                focused: control.visualFocus
            }
            FocusRing {
                shapeRadius: 14
                borderColor: AuthRules.accent
                shown: control.visualFocus
            }
        }
    }
    contentItem: Item {
        Icon {
            anchors.centerIn: parent
            icon: Icons.arrowBack
            size: Math.round(control.side * 0.52)
            color: AuthRules.accent
        }
    }
}
