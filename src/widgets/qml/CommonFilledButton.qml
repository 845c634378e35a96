import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets

// Filled button in the primary colour; `compact` pads 8 (the app bar's form).
T.Button {
    id: control
    property ColorScheme scheme: Theme.scheme
    property bool compact: false
    hoverEnabled: true
    implicitHeight: compact ? 32 : 40
    implicitWidth: label.implicitWidth + (compact ? 16 : 48)
    background: RoundedBox {
        radius: height / 2
        exponent: 2
        color: control.enabled ? control.scheme.primary : Theme.opacity(control.scheme.onSurface, 10)
        StateLayer {
            radius: height / 2
            exponent: 2
            stateColor: control.scheme.onPrimary
            hovered: control.hovered
            pressed: control.pressed
            focused: control.visualFocus
        }
        FocusRing {
            scheme: control.scheme
            shapeRadius: height / 2
            shown: control.visualFocus
        }
    }
    contentItem: M3Text {
        id: label
        textStyle: "labelLarge"
        text: control.text
        color: control.scheme.onPrimary
        horizontalAlignment: Text.AlignHCenter
    }
}
