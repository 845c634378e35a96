import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets
import Quorvel.Views.Gate

// A text button of the sign-in look: hint grey, bold, underlined.
T.Button {
    id: control
    property color textColor: AuthRules.hint
    implicitHeight: 36
    implicitWidth: label.implicitWidth + 16
    hoverEnabled: true
    opacity: enabled ? 1 : 0.5
    contentItem: M3Text {
        id: label
        text: control.text
        textStyle: "bodyMedium"
        fontWeight: Font.Bold
        font.underline: true
        color: control.textColor
        horizontalAlignment: Text.AlignHCenter
    }
    background: Item {
        StateLayer {
            radius: 8
            exponent: 2
            stateColor: control.textColor
            hovered: control.hovered
            pressed: control.pressed
            focused: control.visualFocus
        }
        FocusRing {
            shapeRadius: 8
            borderColor: AuthRules.accent
            shown: control.visualFocus
        }
    }
}
