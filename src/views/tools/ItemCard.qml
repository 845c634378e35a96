import QtQuick
import Quorvel.Widgets

// A titled section of the theme screen: the info header with its actions above the child.
Column {
    id: card
    property ColorScheme scheme: Theme.scheme
    property var info: ({ label: "" })
    property alias actions: header.actions
    default property alias child: holder.data
    spacing: 16

    InfoHeader {
        id: header
        width: card.width
        scheme: card.scheme
        info: card.info
    }
    Item {
        id: holder
        width: card.width
        implicitHeight: childrenRect.height
        height: implicitHeight
    }
}
