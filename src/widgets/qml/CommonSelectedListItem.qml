import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets

// A free-standing selectable row: filled card (radius 18) with a 24-px round check box.
Item {
    id: root
    property ColorScheme scheme: Theme.scheme
    property bool isSelected: false
    property string title
    signal selectionToggled()
    signal opened()
    implicitWidth: card.implicitWidth + 32
    implicitHeight: card.implicitHeight + 8
    CommonCard {
        id: card
        x: 16
        y: 4
        width: root.width - 32
        type: "filled"
        radius: 18
        isSelected: root.isSelected
        scheme: root.scheme
        implicitHeight: Theme.measure.bodyMediumHeight + 32
        onClicked: root.opened()
        RowLayout {
            x: 16
            width: card.width - 24
            height: card.implicitHeight
            M3Text { Layout.fillWidth: true; textStyle: "bodyLarge"; text: root.title; color: card.foregroundColor }
            CommonCheckBox {
                scheme: root.scheme
                boxSize: 18
                checked: root.isSelected
                onToggled: root.selectionToggled()
            }
        }
    }
}
