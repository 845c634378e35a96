import QtQuick
import Quorvel.Widgets

// The client's action menu card: entries of { label, onPressed, icon, danger, subItems } in
// the surface-container colour with corners of 14, elevation 12. An entry without
// onPressed and without sub-entries is disabled (30 % alpha); an entry with sub-entries
// slides its sub-menu in over the list (one level at a time, each may hold more).
Item {
    id: root
    property ColorScheme scheme: Theme.scheme
    property var items: []
    property real minWidth: 200
    property real itemPadding: 16
    property real fontSize: 15
    implicitWidth: list.implicitWidth
    implicitHeight: list.implicitHeight

    BoxGlow {
        objectName: "popupMenuGlow"
        anchors.fill: card
        anchors.topMargin: 4
        glowRadius: 10
        spread: 0.1
        cornerRadius: 14 + glowRadius
        color: Qt.rgba(0, 0, 0, root.scheme.dark ? 0.45 : 0.18)
    }
    RoundedBox {
        id: card
        objectName: "popupMenuCard"
        anchors.fill: parent
        radius: 14
        color: root.scheme.surfaceContainer
    }
    Item {
        anchors.fill: parent
        layer.enabled: true
        layer.effect: RoundedMask { radius: 14 }
        PopupMenuItems {
            id: list
            scheme: root.scheme
            items: root.items
            minWidth: root.minWidth
            itemPadding: root.itemPadding
            fontSize: root.fontSize
        }
    }
}
