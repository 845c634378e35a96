import QtQuick
import Quorvel.Widgets

// One in-app log entry: the payload (selectable, coloured by its level), then the
// level as a chip that becomes a keyword chip, and the entry's time at the right.
// Tapping the row itself does nothing.
Item {
    id: root
    required property string payload
    required property string levelName
    required property string colorRole
    required property string dateTime
    property ColorScheme scheme: Theme.scheme

    signal keywordTapped(string keyword)

    implicitHeight: column.implicitHeight + 24

    Column {
        id: column
        x: 16
        y: 12
        width: root.width - 32
        spacing: 16

        TextEdit {
            objectName: "logPayload"
            width: parent.width
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            text: root.payload
            color: root.scheme[root.colorRole] ?? root.scheme.onSurface
            selectionColor: root.scheme.primaryContainer
            selectedTextColor: root.scheme.onPrimaryContainer
            font.family: Theme.textFamily
            font.pixelSize: Theme.typeScale.bodyLarge.size
            font.letterSpacing: Theme.typeScale.bodyLarge.tracking
        }
        Item {
            width: parent.width
            height: Math.max(levelChip.implicitHeight, time.implicitHeight)
            CommonChip {
                id: levelChip
                objectName: "levelChip"
                anchors.verticalCenter: parent.verticalCenter
                scheme: root.scheme
                type: "action"
                label: root.levelName
                onClicked: root.keywordTapped(root.levelName)
            }
            M3Text {
                id: time
                objectName: "logTime"
                anchors.left: levelChip.right
                anchors.leftMargin: 8
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignRight
                scheme: root.scheme
                textStyle: "bodySmall"
                opacity: 0.8
                text: root.dateTime
            }
        }
    }
}
