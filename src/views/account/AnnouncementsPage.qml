import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets
import Quorvel.Views.Account

// "系统公告": the provider's notices as cards; a tap opens the whole notice. Each
// load marks the notices it got as read.
CommonScaffold {
    id: page
    objectName: "announcementsPage"
    property AnnouncementsViewState announcements: AnnouncementsViewState {}
    property Component detailPage: Component { AnnouncementDetailPage {} }
    title: "系统公告"
    actions: [
        RefreshAction {
            objectName: "announcementsRefresh"
            scheme: page.scheme
            onClicked: page.announcements.refresh()
        }
    ]
    scrollTarget: list
    Component.onCompleted: announcements.refresh()

    Item {
        anchors.fill: parent
        CommonCircleLoading {
            objectName: "announcementsLoading"
            anchors.centerIn: parent
            visible: page.announcements.status === "loading" || page.announcements.status === "idle"
        }
        AccountErrorView {
            objectName: "announcementsError"
            anchors.fill: parent
            scheme: page.scheme
            visible: page.announcements.status === "error"
            message: page.announcements.errorText
            onRetry: page.announcements.refresh()
        }
        M3Text {
            objectName: "announcementsEmpty"
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 420)
            visible: page.announcements.status === "ready" && page.announcements.notices.count === 0
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textStyle: "titleMedium"
            fontWeight: Font.Bold
            color: page.scheme.onSurfaceVariant
            text: "暂无公告"
        }
        ListView {
            id: list
            objectName: "noticesList"
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            visible: page.announcements.status === "ready" && page.announcements.notices.count > 0
            spacing: 12
            clip: true
            model: page.announcements.notices
            header: Item { width: 1; height: 16 }
            footer: Item { width: 1; height: 16 }
            delegate: AnnouncementCard {
                required property string content
                width: list.width
                scheme: page.scheme
                onClicked: BaseNavigator.push(page, page.detailPage,
                                              { noticeTitle: title, dateText: dateText, content: content })
            }
        }
    }
}
