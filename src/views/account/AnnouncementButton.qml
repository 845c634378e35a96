import QtQuick
import QtQuick.Controls
import Quorvel.Widgets
import Quorvel.Views.Account

// The app bar's bell ("公告"): a dot in the error colour while notices changed since
// the announcements page last loaded them. It checks after its first frame (opening
// the must-read or pop-up dialog when due) and again, without dialogs, when the page
// it opens closes.
CommonIconButton {
    id: button
    objectName: "announcementButton"
    property AnnouncementBellState bell: AnnouncementBellState {}
    property Component announcementsPage: Component { AnnouncementsPage {} }
    property Component detailPage: Component { AnnouncementDetailPage {} }
    iconName: Icons.notifications
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.name: "公告"
    ToolTip.visible: hovered
    ToolTip.text: "公告"
    Keys.onReturnPressed: clicked()
    onClicked: BaseNavigator.push(button, announcementsPage).then(() => button.bell.check(false))
    Component.onCompleted: Qt.callLater(() => button.bell.check(true))

    Rectangle {
        objectName: "unreadDot"
        visible: button.bell.hasUnread
        width: 8
        height: 8
        radius: 4
        color: button.scheme.error
        // On the glyph's top-right corner, reaching 1 px beyond it.
        x: (button.width + button.iconSize) / 2 - width + 1
        y: (button.height - button.iconSize) / 2 - 1
    }

    Connections {
        target: button.bell
        function onDialogRequested(title, dateText, summary, moreText, mustRead) {
            BaseNavigator.showDialog(button, dialog, {
                dismissible: !mustRead,
                props: { noticeTitle: title, dateText: dateText, summary: summary, moreText: moreText, mustRead: mustRead },
            }).then(answer => button.bell.answerDialog(typeof answer === "string" ? answer : ""))
        }
        function onDetailRequested(title, dateText, content) {
            BaseNavigator.push(button, button.detailPage, { noticeTitle: title, dateText: dateText, content: content })
        }
    }
    Component { id: dialog; AnnouncementDialog {} }
}
