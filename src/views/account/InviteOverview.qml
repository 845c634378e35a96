import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets
import Quorvel.Views.Account

// The overview tab: five figures one under the other and "划转到余额". A plain column
// with the cards made once: only their values follow the loads (cards remade inside a
// layout while it arranges itself have crashed it).
Column {
    id: root
    property ColorScheme scheme: Theme.scheme
    property InviteViewState invite: null
    spacing: 12

    component Stat: InviteStatCard {
        width: root.width
        scheme: root.scheme
    }
    Stat { objectName: "statCard_0"; iconName: Icons.person; tint: root.scheme.primary; label: "已注册用户"; value: root.invite.registeredText }
    Stat { objectName: "statCard_1"; iconName: Icons.sell; tint: root.scheme.tertiary; label: "佣金比例"; value: root.invite.rateText }
    Stat { objectName: "statCard_2"; iconName: Icons.schedule; tint: root.scheme.secondary; label: "确认中佣金"; value: root.invite.pendingText }
    Stat { objectName: "statCard_3"; iconName: Icons.checkCircle; tint: AccountRules.checkedColor; label: "可用佣金"; value: root.invite.availableText }
    Stat { objectName: "statCard_4"; iconName: Icons.receiptLong; tint: root.scheme.primary; label: "可用余额"; value: root.invite.balanceText }
    AccountButton {
        objectName: "transferButton"
        width: root.width
        height: 48
        scheme: root.scheme
        iconName: Icons.swapHoriz
        text: "划转到余额"
        busy: root.invite.transferring
        enabled: root.invite.canTransfer
        onClicked: root.invite.requestTransfer()
    }
}
