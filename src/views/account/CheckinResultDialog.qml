import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets

// "签到成功": the check-in's message (or its template name) and one line per reward,
// 8 px apart; "知道了" closes it, and so does a tap outside.
CommonDialog {
    id: dialog
    objectName: "checkinResultDialog"
    property string message
    property var rewardLines: []
    title: "签到成功"
    content: ColumnLayout {
        spacing: 12
        M3Text {
            objectName: "checkinMessage"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            color: dialog.scheme.onSurfaceVariant
            text: dialog.message
        }
        ColumnLayout {
            Layout.fillWidth: true
            visible: dialog.rewardLines.length > 0
            spacing: 8
            Repeater {
                model: dialog.rewardLines
                RowLayout {
                    required property string modelData
                    required property int index
                    objectName: "rewardLine_" + index
                    Layout.fillWidth: true
                    spacing: 8
                    Icon {
                        Layout.alignment: Qt.AlignTop
                        icon: Icons.checkCircle
                        size: 20
                        color: dialog.scheme.primary
                    }
                    M3Text {
                        objectName: "rewardText"
                        Layout.fillWidth: true
                        wrapMode: Text.Wrap
                        fontWeight: Font.Bold
                        color: dialog.scheme.onSurface
                        text: modelData
                    }
                }
            }
        }
    }
    actions: [
        AccountButton {
            objectName: "checkinDone"
            scheme: dialog.scheme
            text: "知道了"
            onClicked: dialog.closeWith(true)
        }
    ]
}
