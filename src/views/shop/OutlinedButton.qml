import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets
import Quorvel.Views.Shop

// The shop's outlined button: brand-blue outline and label.
T.Button {
    id: control
    property ColorScheme scheme: Theme.scheme
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    implicitHeight: 44
    implicitWidth: label.implicitWidth + 40
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    background: Rectangle {
        radius: 12
        color: Theme.withAlpha(control.scheme.surface, 0)
        border.width: 1
        border.color: control.enabled ? ShopRules.brand : Theme.withAlpha(control.scheme.onSurface, 0.12)
        StateLayer {
            radius: 12
            exponent: 2
            stateColor: ShopRules.brand
            hovered: control.hovered
            pressed: control.pressed
            focused: control.visualFocus
        }
        FocusRing {
            scheme: control.scheme
            shapeRadius: 12
            shown: control.visualFocus
        }
    }
    contentItem: M3Text {
        id: label
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        textStyle: "labelLarge"
        fontWeight: Font.Bold
        color: control.enabled ? ShopRules.brand : Theme.withAlpha(control.scheme.onSurface, 0.38)
        text: control.text
    }
}
