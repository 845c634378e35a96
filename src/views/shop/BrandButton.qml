import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets
import Quorvel.Views.Shop

// The shop's filled button in the brand blue, with an optional leading icon; while
// `busy` it shows a small spinner instead of its label and takes no clicks.
T.Button {
    id: control
    property ColorScheme scheme: Theme.scheme
    property string iconName: ""
    property bool busy: false
    // The quiet form: the primary colour at 32 % instead of the brand blue.
    property bool muted: false
    property real radius: 12
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    implicitHeight: 44
    implicitWidth: row.implicitWidth + 40
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    background: RoundedBox {
        objectName: "brandFill"
        radius: control.radius
        exponent: 2
        color: !control.enabled ? Theme.withAlpha(control.scheme.onSurface, 0.12)
             : control.muted ? Theme.withAlpha(control.scheme.primary, 0.32) : ShopRules.brand
        StateLayer {
            radius: control.radius
            exponent: 2
            stateColor: ShopRules.onBrand
            hovered: control.hovered
            pressed: control.pressed
            focused: control.visualFocus
        }
        FocusRing {
            scheme: control.scheme
            shapeRadius: control.radius
            shown: control.visualFocus
        }
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            visible: !control.busy
            Icon {
                visible: control.iconName.length > 0
                anchors.verticalCenter: parent.verticalCenter
                icon: control.iconName
                size: 20
                color: control.enabled ? ShopRules.onBrand : Theme.withAlpha(control.scheme.onSurface, 0.38)
            }
            M3Text {
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                textStyle: "labelLarge"
                fontWeight: Font.Bold
                color: control.enabled ? ShopRules.onBrand : Theme.withAlpha(control.scheme.onSurface, 0.38)
            }
        }
        CommonCircleLoading {
            objectName: "busyIndicator"
            anchors.centerIn: parent
            visible: control.busy
            width: 20
            height: 20
        }
    }
}
