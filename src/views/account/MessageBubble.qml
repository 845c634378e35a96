import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets
import Quorvel.Views.Account

// One message: the user's at the right in the primary container, the service's at
// the left on a neutral surface, at most 520 px wide; its links as "打开链接" buttons.
Item {
    id: root
    property ColorScheme scheme: Theme.scheme
    required property int index
    required property string text
    required property bool mine
    required property string author
    required property string timeText
    required property var links
    signal openLink(string link)
    objectName: "message_" + index
    implicitHeight: bubble.height

    Rectangle {
        id: bubble
        objectName: "bubble"
        readonly property real maxWidth: Math.min(520, root.width * 0.85)
        width: Math.min(maxWidth, Math.max(column.implicitWidth, 120) + 28)
        height: column.implicitHeight + 24
        x: root.mine ? root.width - width : 0
        radius: 16
        color: root.mine ? root.scheme.primaryContainer : root.scheme.surfaceContainerHigh
        readonly property color ink: root.mine ? root.scheme.onPrimaryContainer : root.scheme.onSurface

        ColumnLayout {
            id: column
            x: 14
            y: 12
            width: bubble.width - 28
            spacing: 6
            Row {
                spacing: 8
                M3Text {
                    objectName: "author"
                    textStyle: "labelLarge"
                    fontWeight: Font.Bold
                    color: bubble.ink
                    text: root.author
                }
                M3Text {
                    objectName: "time"
                    visible: root.timeText.length > 0
                    textStyle: "labelSmall"
                    color: Theme.withAlpha(bubble.ink, 0.6)
                    text: root.timeText
                }
            }
            TextEdit {
                objectName: "messageText"
                Layout.fillWidth: true
                Layout.preferredWidth: Math.min(implicitWidth, bubble.maxWidth - 28)
                readOnly: true
                selectByMouse: true
                activeFocusOnPress: false
                wrapMode: TextEdit.Wrap
                font.family: Theme.textFamily
                font.pixelSize: Theme.typeScale.bodyMedium.size
                color: bubble.ink
                text: root.text
            }
            Repeater {
                model: root.links
                AccountButton {
                    required property string modelData
                    objectName: "openLink"
                    kind: "outlined"
                    scheme: root.scheme
                    iconName: Icons.openInNew
                    text: "打开链接"
                    onClicked: root.openLink(modelData)
                }
            }
        }
    }
}
