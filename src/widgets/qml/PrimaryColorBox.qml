import QtQuick
import Quorvel.Widgets

// Gives its content the scheme generated from `primaryColor` (or the default seed),
// in the application's brightness and variant.
Item {
    id: root
    property var primaryColor: undefined
    readonly property ColorScheme scheme: ColorScheme {
        seed: root.primaryColor !== undefined && root.primaryColor !== null ? root.primaryColor : "#2F8AF7"
        dark: Theme.scheme.dark
        variant: Theme.scheme.variant
    }
    default property alias content: holder.data
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    Item { id: holder; anchors.fill: parent }
}
