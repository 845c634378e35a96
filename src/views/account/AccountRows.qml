import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Account

// The provider's rows of the tools page, in the page's order: account, check-in,
// invitations, tickets, online support and logout. The invite and tickets pages
// are opened by whoever hosts the rows (openInvite, openTickets); a check-in that
// went through shows its result dialog here.
Column {
    id: root
    property ColorScheme scheme: Theme.scheme
    // The host page tints every row icon alike (the tools page draws its icons in blue).
    property color iconColor: scheme.onSurfaceVariant
    readonly property AccountRowsState rows: rowsState
    signal openInvite()
    signal openTickets()
    /// A check-in went through: what the result dialog shows.
    signal checkedIn(string text, var rewardLines)

    AccountRowsState {
        id: rowsState
        onCheckedIn: (text, lines) => {
            BaseNavigator.showDialog(root, checkinDialog, { props: { message: text, rewardLines: lines } })
            root.checkedIn(text, lines)
        }
    }
    Component { id: checkinDialog; CheckinResultDialog {} }

    component RowIcon: Icon {
        objectName: "rowIcon"
        scheme: root.scheme
        size: 24
        color: root.iconColor
    }
    component Chevron: Icon {
        scheme: root.scheme
        icon: Icons.chevronRight
        size: 24
        color: root.iconColor
    }
    component Busy: Item {
        implicitWidth: 24
        implicitHeight: 24
        CommonCircleLoading { anchors.centerIn: parent; width: 20; height: 20; scheme: root.scheme }
    }

    ListItem {
        objectName: "accountRow"
        width: root.width
        scheme: root.scheme
        title: rowsState.accountTitle
        subtitle: rowsState.subscriptionText
        // Plan name, traffic and expiry wrap in full even on a narrow window at a large text scale.
        subtitleMaxLines: 6
        focusPolicy: Qt.NoFocus
        leading: Component { RowIcon { icon: Icons.person } }
        trailing: Component {
            Item {
                implicitWidth: 40
                implicitHeight: 40
                Busy { anchors.centerIn: parent; visible: rowsState.refreshing }
                CommonIconButton {
                    objectName: "refreshSubscription"
                    anchors.centerIn: parent
                    visible: !rowsState.refreshing
                    enabled: !rowsState.refreshing
                    scheme: root.scheme
                    iconName: Icons.refresh
                    Accessible.name: "刷新套餐信息"
                    onClicked: rowsState.refreshSubscription()
                }
            }
        }
    }
    ListItem {
        objectName: "checkinRow"
        focusPolicy: Qt.StrongFocus
        width: root.width
        scheme: root.scheme
        title: "每日签到"
        subtitle: rowsState.checkedToday ? "今日已签到" : "每24小时可领取一次随机奖励"
        enabled: !rowsState.checkinBusy
        leading: Component { RowIcon { icon: rowsState.checkedToday ? Icons.verified : Icons.cardGiftcard } }
        trailing: Component {
            Item {
                implicitWidth: 24
                implicitHeight: 24
                Busy { visible: rowsState.checkinBusy }
                Icon {
                    visible: !rowsState.checkinBusy && rowsState.checkedToday
                    scheme: root.scheme
                    icon: Icons.checkCircle
                    size: 24
                    color: AccountRules.checkedColor
                }
                Chevron { visible: !rowsState.checkinBusy && !rowsState.checkedToday }
            }
        }
        onTapped: rowsState.checkin()
    }
    ListItem {
        objectName: "inviteRow"
        focusPolicy: Qt.StrongFocus
        width: root.width
        scheme: root.scheme
        title: "邀请好友"
        subtitle: "查看邀请码、邀请统计和佣金记录"
        leading: Component { RowIcon { icon: Icons.groupAdd } }
        onTapped: root.openInvite()
    }
    ListItem {
        objectName: "ticketsRow"
        focusPolicy: Qt.StrongFocus
        width: root.width
        scheme: root.scheme
        title: "我的工单"
        subtitle: "提交问题、回复消息和上传图片"
        leading: Component { RowIcon { icon: Icons.supportAgent } }
        onTapped: root.openTickets()
    }
    ListItem {
        objectName: "supportRow"
        focusPolicy: Qt.StrongFocus
        width: root.width
        scheme: root.scheme
        title: "在线客服"
        subtitle: "与客服团队对话"
        enabled: !rowsState.opening
        leading: Component { RowIcon { icon: Icons.headset } }
        trailing: Component {
            Item {
                implicitWidth: 24
                implicitHeight: 24
                Busy { visible: rowsState.opening }
                Chevron { visible: !rowsState.opening }
            }
        }
        onTapped: rowsState.openSupport()
    }
    ListItem {
        objectName: "logoutRow"
        focusPolicy: Qt.StrongFocus
        width: root.width
        scheme: root.scheme
        title: "退出登录"
        leading: Component { RowIcon { icon: Icons.logout } }
        onTapped: rowsState.logout()
    }
}
