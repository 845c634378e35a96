import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets
import Quorvel.Views.Gate

// Full-width filled accent button, 50 high, corner radius 9; while loading it shows a
// white spinner instead of its label and is disabled (accent at 45 %).
T.Button {
    id: control
    property bool loading: false
    enabled: !loading
    implicitHeight: 50
    implicitWidth: 200
    hoverEnabled: true
    background: RoundedBox {
        objectName: "primaryFill"
        radius: 9
        exponent: 2
        color: control.enabled ? AuthRules.accent : Theme.withAlpha(AuthRules.accent, 0.45)
        StateLayer {
            radius: 9
            exponent: 2
            stateColor: "white"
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
    contentItem: Item {
        M3Text {
            anchors.centerIn: parent
            visible: !control.loading
            text: control.text
            textStyle: "titleMedium"
            fontWeight: Font.ExtraBold
            color: "white"
        }
        AuthSpinner {
            objectName: "buttonSpinner"
            anchors.centerIn: parent
            visible: control.loading
            width: 20
            height: 20
            strokeWidth: 2
            color: "white"
        }
    }
}
