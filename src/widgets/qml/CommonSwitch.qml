import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets

// Material 3 switch: 52 × 32 track; the thumb grows from 16 to 24 when on, 28 when pressed.
T.Switch {
    id: control
    property ColorScheme scheme: Theme.scheme
    implicitWidth: 52
    implicitHeight: 32
    padding: 0

    indicator: Item {
        anchors.fill: parent
        RoundedBox {
            id: track
            anchors.fill: parent
            radius: height / 2
            exponent: 2
            color: control.checked ? control.scheme.primary : control.scheme.surfaceContainerHighest
            borderColor: control.checked ? control.scheme.primary : control.scheme.outline
            borderWidth: 2
            opacity: control.enabled ? 1 : 0.38
        }
        StateLayer {
            anchors.fill: undefined
            width: 40
            height: 40
            x: thumb.x + (thumb.width - width) / 2
            y: (parent.height - height) / 2
            radius: width / 2
            exponent: 2
            stateColor: control.checked ? control.scheme.primary : control.scheme.onSurface
            hovered: control.hovered
            pressed: control.pressed
            focused: control.visualFocus
        }
        RoundedBox {
            id: thumb
            property real d: control.pressed ? 28 : (control.checked ? 24 : 16)
            width: d
            height: d
            radius: d / 2
            exponent: 2
            x: control.checked ? parent.width - 4 - d : 4 + (24 - d) / 2
            y: (parent.height - d) / 2
            color: control.checked ? control.scheme.onPrimary : control.scheme.outline
            Behavior on x { NumberAnimation { duration: 150 } }
            Behavior on d { NumberAnimation { duration: 100 } }
        }
        FocusRing {
            anchors.fill: track
            scheme: control.scheme
            shapeRadius: track.radius
            shown: control.visualFocus
        }
    }
    contentItem: Item {}
}
