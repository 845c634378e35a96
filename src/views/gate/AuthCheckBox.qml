import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets
import Quorvel.Views.Gate

// The sign-in check box: filled with the accent when ticked, transparent otherwise,
// a white tick and a 1.5 border in the border grey.
T.CheckBox {
    id: control
    implicitWidth: indicator.width + (text.length > 0 ? label.implicitWidth + 8 : 0)
    implicitHeight: 32
    leftPadding: text.length > 0 ? indicator.width + 8 : indicator.width
    hoverEnabled: true
    indicator: Item {
        x: 0
        y: (control.height - height) / 2
        width: 20
        height: 20
        StateLayer {
            anchors.fill: undefined
            anchors.centerIn: parent
            width: 36
            height: 36
            radius: width / 2
            exponent: 2
            stateColor: control.checked ? AuthRules.accent : AuthRules.fieldText
            hovered: control.hovered
            pressed: control.pressed
            focused: control.visualFocus
        }
        RoundedBox {
            objectName: "checkBoxFill"
            anchors.fill: parent
            radius: 4
            exponent: 2
            color: control.checked ? AuthRules.accent : "transparent"
            borderWidth: control.checked ? 0 : 1.5
            borderColor: AuthRules.border
            FocusRing {
                shapeRadius: 4
                borderColor: AuthRules.accent
                shown: control.visualFocus
            }
        }
        Icon {
            anchors.centerIn: parent
            visible: control.checked
            icon: Icons.check
            size: 16
            color: "white"
        }
    }
    contentItem: M3Text {
        id: label
        text: control.text
        textStyle: "bodyMedium"
        color: AuthRules.fieldText
    }
}
