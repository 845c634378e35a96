import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets
import Quorvel.Views.Gate

// Full-width outlined button, 50 high, corner radius 9, dark text.
T.Button {
    id: control
    implicitHeight: 50
    implicitWidth: 200
    hoverEnabled: true
    opacity: enabled ? 1 : 0.5
    background: RoundedBox {
        radius: 9
        exponent: 2
        color: AuthRules.page
        borderWidth: 1.2
        borderColor: AuthRules.border
        StateLayer {
            radius: 9
            exponent: 2
            stateColor: AuthRules.fieldText
            hovered: control.hovered
            pressed: control.pressed
            focused: control.visualFocus
        }
        FocusRing {
            shapeRadius: 9
            borderColor: AuthRules.accent
            shown: control.visualFocus
        }
    }
    contentItem: M3Text {
        text: control.text
        textStyle: "titleMedium"
        fontWeight: Font.Bold
        color: AuthRules.fieldText
        horizontalAlignment: Text.AlignHCenter
    }
}
