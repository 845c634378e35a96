import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets
import Quorvel.Views.Account

// The must-read or pop-up announcement: the first notice's title centred (the error
// colour when it must be read, else blue), its date, its summary and how many notices
// follow; "查看详情" answers "detail", the filled button "read".
CommonDialog {
    id: dialog
    objectName: "announcementDialog"
    // The frame's own title is left-aligned in one colour: this one is drawn here.
    property string noticeTitle
    property string dateText
    property string summary
    property string moreText
    property bool mustRead: false
    content: ColumnLayout {
        spacing: 10
        M3Text {
            objectName: "noticeTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textStyle: "titleLarge"
            fontWeight: Font.Black
            color: dialog.mustRead ? dialog.scheme.error : AccountRules.noticeBlue
            text: dialog.noticeTitle
        }
        M3Text {
            objectName: "dialogDate"
            Layout.fillWidth: true
            visible: dialog.dateText.length > 0
            horizontalAlignment: Text.AlignHCenter
            textStyle: "bodySmall"
            color: dialog.scheme.onSurfaceVariant
            text: dialog.dateText
        }
        M3Text {
            objectName: "dialogSummary"
            Layout.fillWidth: true
            Layout.maximumWidth: 420
            wrapMode: Text.Wrap
            color: dialog.scheme.onSurface
            text: dialog.summary
        }
        M3Text {
            objectName: "dialogMore"
            Layout.fillWidth: true
            visible: dialog.moreText.length > 0
            wrapMode: Text.Wrap
            textStyle: "bodySmall"
            color: dialog.scheme.onSurfaceVariant
            text: dialog.moreText
        }
    }
    actions: [
        DialogButton {
            objectName: "detailButton"
            text: "查看详情"
            onClicked: dialog.closeWith("detail")
        },
        AccountButton {
            objectName: "readButton"
            scheme: dialog.scheme
            text: dialog.mustRead ? "已读" : "知道了"
            onClicked: dialog.closeWith("read")
        }
    ]
}
