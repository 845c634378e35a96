import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets

// Card header: icon and label (title small, on-surface-variant, one line) at the start,
// actions at the end.
Item {
    id: root
    property ColorScheme scheme: Theme.scheme
    property var info: ({ label: "" })
    default property alias actions: actionRow.data
    readonly property bool hasActions: actionRow.children.length > 0
    property real padding: Theme.mAp(16)
    property real topPadding: hasActions ? padding - Theme.mAp(8) : padding
    property real bottomPadding: hasActions ? padding - Theme.mAp(8) : padding
    implicitWidth: row.implicitWidth + 2 * padding
    implicitHeight: row.implicitHeight + topPadding + bottomPadding

    RowLayout {
        id: row
        x: root.padding
        y: root.topPadding
        width: root.width - 2 * root.padding
        spacing: 8
        Icon {
            visible: !!root.info.icon
            icon: root.info.icon ?? ""
            color: root.scheme.onSurfaceVariant
        }
        M3Text {
            Layout.fillWidth: true
            textStyle: "titleSmall"
            text: root.info.label ?? ""
            color: root.scheme.onSurfaceVariant
            maximumLineCount: 1
        }
        Row {
            id: actionRow
            visible: root.hasActions
            Layout.preferredHeight: Theme.measure.titleSmallHeight + Theme.ap(16)
            spacing: 4
        }
    }
}
