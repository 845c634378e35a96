import QtQuick
import Quorvel.Widgets

// The floating navigation bar of the narrow layout: 72 high at the usual text sizes and
// taller when the labels grow (they keep 8 below them), labels always shown, the chosen
// destination's icon on a blue pill.
Item {
    id: bar
    property ColorScheme scheme: Theme.scheme
    property var items: []
    property int currentIndex: 0
    property color background: scheme.surface
    readonly property color accent: "#FF2F8AF7"
    readonly property int margin: 12
    readonly property int captionTop: 48
    readonly property int barHeight: Math.max(72, captionTop + Theme.typeScale.labelMedium.line + 8)
    signal toPage(int label)

    objectName: "bottomBar"
    implicitHeight: barHeight + 2 * margin

    RoundedBox {
        id: card
        objectName: "bottomBarCard"
        anchors.fill: parent
        anchors.margins: bar.margin
        radius: 24
        color: bar.background

        Row {
            anchors.fill: parent
            Repeater {
                model: bar.items.length
                Item {
                    id: destination
                    required property int index
                    readonly property var item: bar.items[index] ?? ({})
                    readonly property bool selected: index === bar.currentIndex
                    readonly property color foreground: selected ? bar.accent : bar.scheme.onSurfaceVariant
                    objectName: "destination_" + (item.label ?? -1)
                    width: card.width / Math.max(1, bar.items.length)
                    height: card.height

                    Rectangle {
                        objectName: "indicator"
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 12
                        width: 64
                        height: 32
                        radius: 16
                        color: Qt.rgba(bar.accent.r, bar.accent.g, bar.accent.b, 0.12)
                        opacity: destination.selected ? 1 : 0
                        Behavior on opacity { NumberAnimation { duration: 200 } }
                    }
                    Icon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 16
                        size: 24
                        icon: HomePages.glyph(destination.item.icon ?? "")
                        color: destination.foreground
                    }
                    M3Text {
                        objectName: "destinationCaption"
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: bar.captionTop
                        width: Math.min(implicitWidth, destination.width - 8)
                        horizontalAlignment: Text.AlignHCenter
                        textStyle: "labelMedium"
                        maximumLineCount: 1
                        color: destination.foreground
                        text: HomePages.caption(destination.item.label ?? -1)
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: bar.toPage(destination.item.label)
                    }
                }
            }
        }
    }
}
