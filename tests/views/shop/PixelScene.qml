import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Shop

// The shop page for the pixel checks, over the canned load, in the theme and text scale given.
Item {
    id: root
    property bool dark: false
    property real textScale: 1.0
    Binding { target: Theme.scheme; property: "dark"; value: root.dark }
    Binding { target: Theme; property: "textScale"; value: root.textScale }
    ShopView {
        objectName: "shopPage"
        anchors.fill: parent
    }
}
