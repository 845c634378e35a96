import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets

// Filled tonal button: 40 high, fully rounded, secondary container; `compact` pads 8.
T.Button {
    id: control
    property ColorScheme scheme: Theme.scheme
    property bool compact: false
    implicitWidth: Math.max(compact ? 40 : 64, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: compact ? 32 : 40
    leftPadding: compact ? 8 : 24
    rightPadding: compact ? 8 : 24

    background: RoundedBox {
        radius: height / 2
        exponent: 2
        color: control.enabled ? control.scheme.secondaryContainer : Theme.opacity(control.scheme.onSurface, 10)
        StateLayer {
            radius: height / 2
            exponent: 2
            stateColor: control.scheme.onSecondaryContainer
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
        textStyle: "labelLarge"
        text: control.text
        horizontalAlignment: Text.AlignHCenter
        color: control.enabled ? control.scheme.onSecondaryContainer : Theme.opacity(control.scheme.onSurface, 38)
    }
}
