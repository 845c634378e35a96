import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets
import Quorvel.Views.Shop

// One order of the history: its summary and status, and for an unpaid order the
// "继续支付" and "取消订单" buttons (both off while its payment is being started).
Rectangle {
    id: card
    objectName: "orderCard_" + tradeNo
    required property string tradeNo
    required property string statusLabel
    required property bool unpaid
    required property string planName
    required property string periodText
    required property string totalText
    required property string amountLabel
    required property string amountText
    required property bool paying
    property ColorScheme scheme: Theme.scheme
    signal continuePay()
    signal cancelOrder()

    radius: 16
    color: scheme.surface
    border.width: 1
    border.color: scheme.outlineVariant
    implicitHeight: column.implicitHeight + 32

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: card.width - 32
        spacing: 4
        RowLayout {
            Layout.fillWidth: true
            M3Text {
                Layout.fillWidth: true
                textStyle: "titleMedium"
                fontWeight: Font.Bold
                color: card.scheme.onSurface
                text: "订单摘要"
            }
            Rectangle {
                objectName: "statusPill"
                implicitWidth: pill.implicitWidth + 20
                implicitHeight: pill.implicitHeight + 8
                radius: height / 2
                color: card.scheme.secondaryContainer
                M3Text {
                    id: pill
                    anchors.centerIn: parent
                    textStyle: "labelMedium"
                    color: card.scheme.onSecondaryContainer
                    text: card.statusLabel
                }
            }
        }
        OrderInfoRow { Layout.fillWidth: true; label: "套餐名称"; value: card.planName }
        OrderInfoRow { Layout.fillWidth: true; label: "订单号"; value: card.tradeNo }
        OrderInfoRow { Layout.fillWidth: true; label: "套餐周期"; value: card.periodText }
        Rectangle { Layout.fillWidth: true; height: 1; color: card.scheme.outlineVariant }
        OrderInfoRow { Layout.fillWidth: true; label: "订单金额"; value: card.totalText }
        OrderInfoRow { objectName: "amountRow"; Layout.fillWidth: true; label: card.amountLabel; value: card.amountText }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            visible: card.unpaid
            spacing: 12
            BrandButton {
                objectName: "continuePayButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: "继续支付"
                busy: card.paying
                enabled: !card.paying
                onClicked: card.continuePay()
            }
            OutlinedButton {
                objectName: "cancelOrderButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: "取消订单"
                enabled: !card.paying
                onClicked: card.cancelOrder()
            }
        }
    }
}
