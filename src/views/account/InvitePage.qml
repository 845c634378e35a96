import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvel.Widgets
import Quorvel.Views.Account

// "邀请好友": the referral programme in three tabs (overview with the commission
// transfer, the invite codes with the selected code's link, the commission records),
// in a column at most 520 px wide.
CommonScaffold {
    id: page
    objectName: "invitePage"
    property InviteViewState invite: InviteViewState {}
    title: "邀请好友"
    actions: [
        RefreshAction {
            objectName: "inviteRefresh"
            scheme: page.scheme
            onClicked: page.invite.refresh()
        }
    ]
    Component.onCompleted: invite.refresh()

    Connections {
        target: page.invite
        function onTransferRequested(prompt) {
            BaseNavigator.showDialog(page, transferDialog, { props: { text: prompt } })
                .then(answer => { if (answer === true) page.invite.confirmTransfer() })
        }
    }
    Component {
        id: transferDialog
        MessageDialog {
            objectName: "transferDialog"
            title: "划转佣金"
            cancelText: "取消"
            confirmText: "确认划转"
        }
    }

    Item {
        anchors.fill: parent
        CommonCircleLoading {
            objectName: "inviteLoading"
            anchors.centerIn: parent
            visible: page.invite.status === "loading" || page.invite.status === "idle"
        }
        AccountErrorView {
            objectName: "inviteError"
            anchors.fill: parent
            scheme: page.scheme
            visible: page.invite.status === "error"
            message: page.invite.errorText
            onRetry: page.invite.refresh()
        }
        Flickable {
            id: scroller
            objectName: "inviteBody"
            anchors.fill: parent
            visible: page.invite.status === "ready"
            contentHeight: column.implicitHeight + 32
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ColumnLayout {
                id: column
                x: (scroller.width - width) / 2
                y: 16
                width: Math.min(520, scroller.width - 32)
                spacing: 16

                InviteTabs {
                    Layout.fillWidth: true
                    scheme: page.scheme
                    current: page.invite.tab
                    onSelected: index => page.invite.tab = index
                }
                InviteOverview {
                    Layout.fillWidth: true
                    visible: page.invite.tab === 0
                    scheme: page.scheme
                    invite: page.invite
                }
                InviteCodes {
                    Layout.fillWidth: true
                    visible: page.invite.tab === 1
                    scheme: page.scheme
                    invite: page.invite
                }
                CommissionRecords {
                    Layout.fillWidth: true
                    visible: page.invite.tab === 2
                    scheme: page.scheme
                    records: page.invite.records
                }
            }
        }
    }
}
