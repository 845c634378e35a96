import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets

// The text button of a dialog's actions.
T.Button {
    id: control
    property ColorScheme scheme: Theme.scheme
    hoverEnabled: true
    // Enter presses the focused button, as Space does.
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    implicitHeight: 40
    implicitWidth: Math.max(48, label.implicitWidth + 24)
    background: Item {
        StateLayer {
            radius: 20
            stateColor: control.scheme.primary
            hovered: control.hovered
            pressed: control.pressed
            focused: control.visualFocus
        }
        FocusRing {
            scheme: control.scheme
            shapeRadius: 20
            shown: control.visualFocus
        }
    }
    contentItem: M3Text {
        id: label
        textStyle: "labelLarge"
        text: control.text
        color: control.scheme.primary
        horizontalAlignment: Text.AlignHCenter
    }
}
