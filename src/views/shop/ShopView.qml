import QtQuick
import QtQuick.Controls
import Quorvel.Widgets
import Quorvel.Views.Shop

// The shop: the plans on sale as cards, two columns from 640 px of body width. Choosing a
// plan opens the order page (after a question when it switches away from an active plan);
// the app bar opens the order history and reloads.
CommonScaffold {
    id: page
    objectName: "page_" + pageLabel
    property int pageLabel: -1
    property ShopViewState shop: ShopViewState {}
    // The pages this one opens; tests give stand-ins.
    property Component orderPage: Component { OrderPage {} }
    property Component ordersPage: Component { OrdersPage {} }

    title: "在线商店"
    color: scheme.dark ? scheme.surface : ShopRules.lightPage
    actions: [
        CommonIconButton {
            objectName: "historyButton"
            iconName: Icons.receiptLong
            Accessible.name: "历史订单"
            hoverEnabled: true
            ToolTip.visible: hovered
            ToolTip.text: "历史订单"
            enabled: page.ordersPage !== null
            onClicked: BaseNavigator.push(page, page.ordersPage, { shop: page.shop })
        },
        CommonIconButton {
            objectName: "refreshButton"
            iconName: Icons.refresh
            Accessible.name: "刷新"
            hoverEnabled: true
            ToolTip.visible: hovered
            ToolTip.text: "刷新"
            onClicked: page.shop.refresh()
        }
    ]

    Component.onCompleted: shop.start()

    Connections {
        target: page.shop
        function onConfirmRequested(planId, message) {
            BaseNavigator.showDialog(page, confirmDialog, { props: { text: message } })
                .then(answer => page.shop.confirmChange(planId, answer === true))
        }
        function onOrderRequested(planId) {
            if (page.orderPage)
                BaseNavigator.push(page, page.orderPage, { shop: page.shop, planId: planId, ordersPage: page.ordersPage })
        }
    }

    Component {
        id: confirmDialog
        MessageDialog {
            objectName: "planChangeDialog"
            title: "确认变更套餐"
            cancelText: "取消"
            confirmText: "确认变更"
        }
    }

    Item {
        anchors.fill: parent

        CommonCircleLoading {
            objectName: "shopLoading"
            anchors.centerIn: parent
            visible: page.shop.status === "loading"
        }

        ShopErrorView {
            objectName: "shopError"
            anchors.fill: parent
            visible: page.shop.status === "error"
            message: page.shop.errorText
            onRetry: page.shop.refresh()
        }

        M3Text {
            objectName: "shopEmpty"
            anchors.centerIn: parent
            visible: page.shop.status === "ready" && page.shop.plans.count === 0
            text: "暂无可购买套餐"
            textStyle: "bodyLarge"
            color: page.scheme.onSurfaceVariant
        }

        Flickable {
            id: grid
            objectName: "planGrid"
            anchors.fill: parent
            visible: page.shop.status === "ready" && page.shop.plans.count > 0
            contentHeight: flow.height + 2 * ShopRules.gridMargin
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            readonly property real cardWidth: ShopRules.cardWidth(width)

            Grid {
                id: flow
                x: ShopRules.gridMargin
                y: ShopRules.gridMargin
                columns: ShopRules.gridColumns(grid.width)
                columnSpacing: ShopRules.gridSpacing
                rowSpacing: ShopRules.gridRowSpacing
                Repeater {
                    model: page.shop.plans
                    PlanCard {
                        width: grid.cardWidth
                        onSelected: page.shop.choose(planId)
                    }
                }
            }
        }
    }
}
