import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets
import Quorvel.Views.Shop

// "订单提醒": an unpaid or activating order is in the way. "查看订单" answers true.
CommonDialog {
    id: dialog
    objectName: "pendingOrderDialog"
    title: "订单提醒"
    content: ColumnLayout {
        spacing: 10
        M3Text {
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            textStyle: "titleSmall"
            color: dialog.scheme.onSurface
            text: "您有未付款或开通中的订单"
        }
        M3Text {
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            textStyle: "bodyMedium"
            color: dialog.scheme.onSurfaceVariant
            text: "请先完成支付，或取消现有订单后重新选择套餐。"
        }
        Repeater {
            model: [{ icon: Icons.receiptLong, text: "前往订单历史继续支付" }, { icon: Icons.close, text: "取消现有订单后重新购买" }]
            RowLayout {
                required property var modelData
                Layout.fillWidth: true
                spacing: 8
                Icon { icon: modelData.icon; size: 18; color: ShopRules.brand }
                M3Text {
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    textStyle: "bodyMedium"
                    color: dialog.scheme.onSurface
                    text: modelData.text
                }
            }
        }
    }
    actions: [
        DialogButton { objectName: "laterButton"; text: "稍后处理"; onClicked: dialog.closeWith(false) },
        DialogButton { objectName: "viewOrdersButton"; text: "查看订单"; onClicked: dialog.closeWith(true) }
    ]
}
