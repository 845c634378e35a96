import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets

// Round check box: an 18-px circle in a 40-px target; filled primary with a check when on.
T.CheckBox {
    id: control
    property ColorScheme scheme: Theme.scheme
    property real boxSize: 18
    implicitWidth: 40
    implicitHeight: 40
    padding: 0

    indicator: Item {
        anchors.fill: parent
        StateLayer {
            radius: width / 2
            exponent: 2
            stateColor: control.checked ? control.scheme.primary : control.scheme.onSurface
            hovered: control.hovered
            pressed: control.pressed
            focused: control.visualFocus
        }
        RoundedBox {
            anchors.centerIn: parent
            width: control.boxSize
            height: control.boxSize
            radius: width / 2
            exponent: 2
            color: control.checked ? control.scheme.primary : "transparent"
            borderColor: control.checked ? control.scheme.primary : control.scheme.onSurfaceVariant
            borderWidth: 2
            FocusRing {
                scheme: control.scheme
                shapeRadius: width / 2
                shown: control.visualFocus
            }
        }
        Icon {
            anchors.centerIn: parent
            icon: Icons.check
            size: control.boxSize - 4
            color: control.scheme.onPrimary
            visible: control.checked
        }
    }
    contentItem: Item {}
}
