import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets

// A full-width card row (radius 18) that opens further content; a chevron by default.
Item {
    id: root
    property ColorScheme scheme: Theme.scheme
    property string label
    property Component trailing: null
    signal clicked()
    implicitHeight: card.implicitHeight + 8
    implicitWidth: card.implicitWidth + 32
    CommonCard {
        id: card
        x: 16
        y: 4
        width: root.width - 32
        radius: 18
        scheme: root.scheme
        implicitHeight: row.implicitHeight + 32
        onClicked: root.clicked()
        RowLayout {
            id: row
            x: 16
            y: 16
            width: card.width - 32
            M3Text { Layout.fillWidth: true; textStyle: "bodyLarge"; text: root.label; color: root.scheme.onSurface }
            Loader { sourceComponent: root.trailing ?? chevron }
        }
    }
    Component { id: chevron; Icon { icon: Icons.chevronRight; size: 18 } }
}
