import QtQuick
import Quorvel.Widgets

// The side bar of the wide layouts: the application icon near the top, then the items
// spread evenly over the height left in a 90-wide column.
Rectangle {
    id: bar
    property ColorScheme scheme: Theme.scheme
    property var items: []
    property int currentIndex: 0
    signal toPage(int label)

    objectName: "appSidebar"
    width: 90
    color: scheme.surfaceContainer

    AppIcon {
        id: appIcon
        source: "qrc:/quorvel/images/icon.png"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: 16
    }

    Item {
        id: column
        objectName: "sidebarColumn"
        anchors.top: appIcon.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: 90
        readonly property int count: bar.items.length
        readonly property real gap: Math.max(0, (height - count * 70) / (count + 1))

        Repeater {
            model: bar.items.length
            SidebarItem {
                required property int index
                readonly property var item: bar.items[index] ?? ({})
                scheme: bar.scheme
                anchors.horizontalCenter: parent.horizontalCenter
                y: column.gap + index * (height + column.gap)
                pageLabel: item.label ?? 0
                icon: item.icon ?? ""
                selected: index === bar.currentIndex
                onClicked: bar.toPage(pageLabel)
            }
        }
    }
}
