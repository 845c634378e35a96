import QtQuick
import QtQuick.Controls
import Quorvel.Widgets
import Quorvel.Views.Shop

// "历史订单": the orders of the last six months, newest first; an unpaid one can be paid
// with a chosen method or cancelled.
CommonScaffold {
    id: page
    objectName: "ordersPage"
    property ShopViewState shop: null
    property OrdersViewState orders: OrdersViewState { shop: page.shop }
    title: "历史订单"
    color: scheme.dark ? scheme.surface : ShopRules.lightPage
    actions: [
        CommonIconButton {
            objectName: "ordersRefresh"
            iconName: Icons.refresh
            Accessible.name: "刷新"
            hoverEnabled: true
            ToolTip.visible: hovered
            ToolTip.text: "刷新"
            onClicked: page.orders.refresh()
        }
    ]
    Component.onCompleted: orders.start()

    Connections {
        target: page.orders
        function onMethodSheetRequested(order) {
            BaseNavigator.showSheet(page, methodSheet, { isScrollControlled: true,
                                                        props: { order: order, methods: page.orders.paymentMethods } })
                .then(methodId => page.orders.payWith(order.tradeNo, typeof methodId === "string" ? methodId : ""))
        }
        function onOrderDialogRequested(dialog) {
            BaseNavigator.showDialog(page, orderInfo, { props: { info: dialog } })
                .then(answer => page.orders.answerOrderDialog(dialog.token, typeof answer === "string" ? answer : ""))
        }
    }
    Component { id: methodSheet; PaymentMethodSheet {} }
    Component { id: orderInfo; OrderInfoDialog {} }

    Item {
        anchors.fill: parent
        CommonCircleLoading {
            anchors.centerIn: parent
            visible: page.orders.status === "loading"
        }
        ShopErrorView {
            objectName: "ordersError"
            anchors.fill: parent
            visible: page.orders.status === "error"
            message: page.orders.errorText
            onRetry: page.orders.refresh()
        }
        M3Text {
            objectName: "ordersEmpty"
            anchors.centerIn: parent
            visible: page.orders.status === "ready" && page.orders.orders.count === 0
            textStyle: "bodyLarge"
            color: page.scheme.onSurfaceVariant
            text: "暂无订单"
        }
        ListView {
            id: list
            objectName: "ordersList"
            anchors.fill: parent
            anchors.margins: 16
            visible: page.orders.status === "ready" && page.orders.orders.count > 0
            spacing: 12
            clip: true
            model: page.orders.orders
            delegate: OrderCard {
                width: list.width
                onContinuePay: page.orders.continuePay(tradeNo)
                onCancelOrder: page.orders.cancel(tradeNo)
            }
            footer: Item {
                width: list.width
                height: hint.implicitHeight + 32
                M3Text {
                    id: hint
                    objectName: "ordersHint"
                    y: 16
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    textStyle: "bodySmall"
                    color: page.scheme.onSurfaceVariant
                    text: "仅显示最近 6 个月内的订单。更早的订单请在网页版或联系客服查询。"
                }
            }
        }
    }
}
