import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets

// Section header of settings lists: label large, weight 600, on-surface-variant at 80 %.
Item {
    id: root
    property ColorScheme scheme: Theme.scheme
    property string title
    property bool isFirst: false
    default property alias actions: actionRow.data
    property real leftPadding: Theme.mAp(16)
    property real topPadding: isFirst ? Theme.ap(8) : Theme.mAp(24)
    property real rightPadding: Theme.mAp(8)
    property real bottomPadding: Theme.mAp(8)
    implicitWidth: row.implicitWidth + leftPadding + rightPadding
    implicitHeight: row.implicitHeight + topPadding + bottomPadding

    RowLayout {
        id: row
        x: root.leftPadding
        y: root.topPadding
        width: root.width - root.leftPadding - root.rightPadding
        spacing: 36
        M3Text {
            Layout.fillWidth: true
            textStyle: "labelLarge"
            fontWeight: 600
            text: root.title
            color: Theme.opacity(root.scheme.onSurfaceVariant, 80)
        }
        Row {
            id: actionRow
            spacing: 4
            rightPadding: 8
            visible: children.length > 0
        }
    }
}
