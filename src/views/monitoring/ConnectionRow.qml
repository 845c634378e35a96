import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Monitoring

// One open connection: its description, then process and traffic, then its
// chains as chips that become keyword chips, and the close button at the right.
Item {
    id: root
    required property string connectionId
    required property string desc
    required property string process
    required property string traffic
    required property var chains
    property string ageText: ""

    signal keywordTapped(string keyword)
    signal closeRequested(string connectionId)

    implicitHeight: column.implicitHeight + 24

    Column {
        id: column
        x: 16
        y: 12
        width: root.width - 32
        spacing: 0

        M3Text {
            objectName: "connectionDesc"
            width: parent.width
            textStyle: "bodyLarge"
            text: root.desc
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 6 }
        M3Text {
            objectName: "connectionSubtitle"
            width: parent.width
            textStyle: "bodyMedium"
            color: Theme.scheme.onSurfaceVariant
            elide: Text.ElideRight
            text: [root.ageText, root.process, root.traffic].filter(t => t.length > 0).join(" · ")
        }
        Item { width: 1; height: 8 }
        Item {
            width: parent.width
            height: Math.max(chipList.height, closeButton.height)
            ListView {
                id: chipList
                objectName: "chainStrip"
                anchors.left: parent.left
                anchors.right: closeButton.left
                anchors.rightMargin: 8
                height: 32
                orientation: ListView.Horizontal
                spacing: 6
                clip: true
                model: root.chains
                delegate: CommonChip {
                    required property string modelData
                    objectName: "chainChip"
                    type: "action"
                    label: modelData
                    onClicked: root.keywordTapped(modelData)
                }
            }
            CommonIconButton {
                id: closeButton
                objectName: "closeConnection"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                compact: true
                iconName: Icons.close
                onClicked: root.closeRequested(root.connectionId)
            }
        }
    }
}
