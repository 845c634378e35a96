import QtQuick
import Quorvel.Widgets

// Swatch of one seed colour: a square plain card showing the primary (left half), the
// secondary and the tertiary (right quarters) of the scheme the seed generates. Without
// a seed it previews the system colour and carries a colorize badge.
CommonCard {
    id: control
    property var primaryColor: undefined // a color, or undefined for the system's colour
    readonly property bool hasSeed: primaryColor !== undefined && primaryColor !== null
    property ColorScheme preview: ColorScheme {
        seed: control.hasSeed ? control.primaryColor : "#2F8AF7"
        dark: Theme.scheme.dark
        variant: Theme.scheme.variant
    }
    type: "plain"
    padding: 8
    implicitWidth: 88
    implicitHeight: 88
    selectOverlay: Component {
        Item { SelectIcon { anchors.centerIn: parent; scheme: control.preview } }
    }

    StaggeredGrid {
        id: swatches
        objectName: "swatches"
        x: (control.availableWidth - width) / 2
        y: (control.availableHeight - height) / 2
        width: 72
        height: 72
        crossAxisCount: 2
        Swatch { objectName: "swatchPrimary"; GridItem.mainAxisCellCount: 2; fill: control.preview.primary; dx: 0; dy: 0 }
        Swatch { objectName: "swatchSecondary"; GridItem.mainAxisCellCount: 1; fill: control.preview.secondary; dx: -36; dy: 0 }
        Swatch { objectName: "swatchTertiary"; GridItem.mainAxisCellCount: 1; fill: control.preview.tertiary; dx: -36; dy: -36 }
    }
    Icon {
        visible: !control.hasSeed
        icon: Icons.colorize
        size: 20
        x: control.availableWidth - width - 4 + 8
        y: control.availableHeight - height - 4 + 8
        color: control.preview.primary
    }

    // One cell of the round preview: the part of a 72-px circle that falls in the cell.
    component Swatch: Item {
        property color fill
        property real dx
        property real dy
        clip: true
        RoundedBox { x: parent.dx; y: parent.dy; width: 72; height: 72; radius: 36; exponent: 2; color: parent.fill }
    }
}
