import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets
import Quorvel.Views.Shop

// One period of a plan: its short label in bold over its price. The chosen one is filled
// with the brand blue and its text turns white; the change animates over 180 ms.
T.AbstractButton {
    id: tile
    property ColorScheme scheme: Theme.scheme
    property string label
    property string amountText
    property bool selected: false
    implicitHeight: 72
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    background: Rectangle {
        objectName: "tileFill"
        radius: 14
        color: tile.selected ? ShopRules.brand : tile.scheme.surface
        border.width: tile.selected ? 0 : 1
        border.color: tile.scheme.outlineVariant
        Behavior on color { ColorAnimation { duration: 180 } }
        StateLayer {
            radius: 14
            exponent: 2
            stateColor: tile.selected ? ShopRules.onBrand : tile.scheme.onSurface
            hovered: tile.hovered
            pressed: tile.pressed
            focused: tile.visualFocus
        }
        FocusRing {
            scheme: tile.scheme
            shapeRadius: 14
            shown: tile.visualFocus
        }
    }
    contentItem: Column {
        spacing: 4
        topPadding: Math.max(0, (tile.height - implicitHeight) / 2)
        M3Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            textStyle: "titleSmall"
            fontWeight: Font.Bold
            color: tile.selected ? ShopRules.onBrand : tile.scheme.onSurface
            text: tile.label
        }
        M3Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            textStyle: "bodySmall"
            color: tile.selected ? ShopRules.onBrand : tile.scheme.onSurfaceVariant
            text: tile.amountText
        }
    }
}
