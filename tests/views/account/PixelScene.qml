import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Account

// The account rows on the page background, in the theme and text scale given.
Item {
    id: root
    property bool dark: false
    property real textScale: 1.0
    Binding { target: Theme.scheme; property: "dark"; value: root.dark }
    Binding { target: Theme; property: "textScale"; value: root.textScale }
    Rectangle { objectName: "background"; anchors.fill: parent; color: Theme.pageBackground }
    AccountRows {
        objectName: "accountRows"
        width: Math.min(parent.width, 720)
        anchors.horizontalCenter: parent.horizontalCenter
    }
}
