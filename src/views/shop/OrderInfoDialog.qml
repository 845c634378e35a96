import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets
import Quorvel.Views.Shop

// "订单信息": what the order costs and three answers, "paid", "continuePay" and
// "cancelPay"; a tap outside closes it without one.
CommonDialog {
    id: dialog
    objectName: "orderInfoDialog"
    // {title, balanceText, totalText, dueText, notice}
    property var info: ({})
    title: "订单信息"
    content: ColumnLayout {
        spacing: 8
        M3Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textStyle: "titleMedium"
            color: dialog.scheme.onSurface
            text: dialog.info.title || ""
        }
        OrderInfoRow { Layout.fillWidth: true; label: "账号余额"; value: dialog.info.balanceText || "" }
        OrderInfoRow { Layout.fillWidth: true; label: "订单金额"; value: dialog.info.totalText || "" }
        Rectangle { Layout.fillWidth: true; height: 1; color: dialog.scheme.outlineVariant }
        OrderInfoRow { Layout.fillWidth: true; label: "待支付金额"; value: dialog.info.dueText || "" }
        Rectangle {
            objectName: "otherOrderNotice"
            Layout.fillWidth: true
            visible: dialog.info.notice === true
            implicitHeight: noticeText.implicitHeight + 20
            radius: 10
            color: Theme.withAlpha(ShopRules.brand, 0.1)
            Icon { x: 10; y: 10; icon: Icons.info; size: 18; color: ShopRules.brand }
            M3Text {
                id: noticeText
                x: 36
                y: 10
                width: parent.width - 46
                wrapMode: Text.Wrap
                textStyle: "bodySmall"
                color: dialog.scheme.onSurface
                text: "当前存在未支付订单。如需更换套餐或周期，请先取消当前订单。"
            }
        }
        BrandButton {
            objectName: "paidButton"
            Layout.fillWidth: true
            Layout.preferredHeight: 52
            text: "已支付"
            onClicked: dialog.closeWith("paid")
        }
        BrandButton {
            objectName: "continueButton"
            Layout.fillWidth: true
            Layout.preferredHeight: 52
            text: "继续支付"
            onClicked: dialog.closeWith("continuePay")
        }
        BrandButton {
            objectName: "cancelPayButton"
            Layout.fillWidth: true
            Layout.preferredHeight: 52
            muted: true
            text: "取消支付"
            onClicked: dialog.closeWith("cancelPay")
        }
    }
}
