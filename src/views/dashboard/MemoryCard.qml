import QtQuick
import Quorvel.Widgets
import Quorvel.L10n
import Quorvel.Views.Dashboard

// The memory in use by the client and the core; a press asks the core to collect
// its garbage.
CardFrame {
    id: card
    objectName: "card_memoryInfo"
    rows: 1
    label: L10n.tr("memoryInfo")
    iconName: Icons.memory
    // Polling only while on screen.
    property bool shown: true
    onClicked: memory.collectGarbage()

    MemoryCardState { id: memory; shown: card.shown }

    Item {
        anchors.fill: parent
        anchors.leftMargin: Theme.mAp(16)
        anchors.rightMargin: Theme.mAp(16)
        Row {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            spacing: 8
            M3Text {
                id: value
                objectName: "memoryValue"
                width: Math.min(implicitWidth, parent.width - unit.width - parent.spacing)
                anchors.baseline: unit.baseline
                textStyle: "titleMedium"
                elide: Text.ElideRight
                color: card.scheme.onSurface
                text: memory.value
            }
            M3Text {
                id: unit
                objectName: "memoryUnit"
                textStyle: "labelMedium"
                color: card.scheme.onSurfaceVariant
                text: memory.unit
            }
        }
    }
}
