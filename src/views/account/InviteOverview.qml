import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets
import Quorvel.Views.Account

// The overview tab: five figures one under the other and "划转到余额".
ColumnLayout {
    id: root
    property ColorScheme scheme: Theme.scheme
    property InviteViewState invite: null
    spacing: 12

    Repeater {
        model: [
            { icon: Icons.person, tint: root.scheme.primary, label: "已注册用户", value: root.invite.registeredText },
            { icon: Icons.sell, tint: root.scheme.tertiary, label: "佣金比例", value: root.invite.rateText },
            { icon: Icons.schedule, tint: root.scheme.secondary, label: "确认中佣金", value: root.invite.pendingText },
            { icon: Icons.checkCircle, tint: AccountRules.checkedColor, label: "可用佣金", value: root.invite.availableText },
            { icon: Icons.receiptLong, tint: root.scheme.primary, label: "可用余额", value: root.invite.balanceText },
        ]
        InviteStatCard {
            required property var modelData
            required property int index
            objectName: "statCard_" + index
            Layout.fillWidth: true
            scheme: root.scheme
            iconName: modelData.icon
            tint: modelData.tint
            label: modelData.label
            value: modelData.value
        }
    }
    AccountButton {
        objectName: "transferButton"
        Layout.fillWidth: true
        Layout.preferredHeight: 48
        scheme: root.scheme
        iconName: Icons.swapHoriz
        text: "划转到余额"
        busy: root.invite.transferring
        enabled: root.invite.canTransfer
        onClicked: root.invite.requestTransfer()
    }
}
