import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets
import Quorvel.Views.Shop

// "下单": the chosen plan's periods, a coupon, and one pay button per payment method.
// The flow does the work; the page shows its dialogs and hands their answers back.
CommonScaffold {
    id: page
    objectName: "orderPage"
    // The shop page's state and the chosen plan; the flow belongs to this page, so
    // leaving the page ends its polling.
    property ShopViewState shop: null
    property string planId
    property OrderFlow flow: shop ? shop.makeOrderFlow(planId, page) : null
    property Component ordersPage: null
    title: "下单"
    color: scheme.dark ? scheme.surface : ShopRules.lightPage

    function openOrders() {
        if (!page.ordersPage)
            return
        // Replaced by the history, so going back returns to the shop.
        const nav = BaseNavigator.navigatorOf(page)
        const shop = page.shop
        const history = page.ordersPage
        BaseNavigator.pop(page)
        if (nav)
            nav.pushRoute(history, { shop: shop }, BaseNavigator.mobileView ? "mobile" : "desktop")
    }

    Connections {
        target: page.flow
        function onOrderDialogRequested(dialog) {
            BaseNavigator.showDialog(page, orderInfo, { props: { info: dialog } })
                .then(answer => page.flow.answerOrderDialog(dialog.token, typeof answer === "string" ? answer : ""))
        }
        function onPendingOrderDialogRequested() {
            BaseNavigator.showDialog(page, pending).then(answer => page.flow.answerPendingDialog(answer === true))
        }
        function onOpenOrdersRequested() { page.openOrders() }
    }
    Component { id: orderInfo; OrderInfoDialog {} }
    Component { id: pending; PendingOrderDialog {} }

    // The body exists only with a flow: the page is made before its inputs are set.
    Loader {
        anchors.fill: parent
        active: page.flow !== null
        sourceComponent: body
    }
    Component {
        id: body
        Flickable {
            id: scroller
            contentHeight: column.implicitHeight + 40
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ColumnLayout {
                id: column
                x: 20
                y: 20
                width: scroller.width - 40
                spacing: 16
                M3Text {
                    objectName: "chosenPlan"
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    textStyle: "headlineSmall"
                    fontWeight: Font.Black
                    color: page.scheme.onSurface
                    text: "已选择 " + page.flow.planName
                }
                Flow {
                    id: periods
                    objectName: "periodGrid"
                    Layout.fillWidth: true
                    spacing: 14
                    Repeater {
                        model: page.flow.prices
                        PeriodTile {
                            required property var modelData
                            objectName: "period_" + modelData.period
                            width: ShopRules.tileWidth(periods.width)
                            label: modelData.label
                            amountText: modelData.amountText
                            selected: page.flow.selectedPeriod === modelData.period
                            onClicked: page.flow.selectPeriod(modelData.period)
                        }
                    }
                }
                M3Text {
                    textStyle: "titleSmall"
                    color: page.scheme.onSurface
                    text: "拥有优惠券?"
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    OutlinedTextField {
                        id: couponField
                        objectName: "couponField"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 54
                        text: page.flow.couponText
                        onTextChanged: page.flow.couponText = text
                        onSubmitted: page.flow.checkCoupon()
                    }
                    BrandButton {
                        objectName: "applyCouponButton"
                        Layout.preferredWidth: 88
                        Layout.preferredHeight: 54
                        text: "应用"
                        busy: page.flow.checkingCoupon
                        enabled: page.flow.canApplyCoupon
                        onClicked: page.flow.checkCoupon()
                    }
                }
                M3Text {
                    objectName: "couponError"
                    Layout.fillWidth: true
                    visible: page.flow.couponError.length > 0
                    wrapMode: Text.Wrap
                    textStyle: "bodySmall"
                    color: page.scheme.error
                    text: page.flow.couponError
                }
                Rectangle {
                    objectName: "couponSummary"
                    Layout.fillWidth: true
                    visible: page.flow.couponApplied
                    implicitHeight: summary.implicitHeight + 20
                    radius: 12
                    color: Theme.withAlpha(ShopRules.brand, 0.08)
                    ColumnLayout {
                        id: summary
                        x: 12
                        y: 10
                        width: parent.width - 24
                        OrderInfoRow { Layout.fillWidth: true; label: "原价"; value: page.flow.originalPriceText }
                        OrderInfoRow { Layout.fillWidth: true; label: "优惠"; value: page.flow.discountText }
                    }
                }
                M3Text {
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    textStyle: "bodySmall"
                    color: ShopRules.amber
                    text: "* 默认抵扣账号余额"
                }
                Rectangle {
                    objectName: "noPaymentMethods"
                    Layout.fillWidth: true
                    visible: page.flow.paymentMethods.length === 0
                    implicitHeight: noMethods.implicitHeight + 28
                    radius: 14
                    color: page.scheme.surface
                    border.width: 1
                    border.color: page.scheme.outlineVariant
                    RowLayout {
                        id: noMethods
                        x: 14
                        y: 14
                        width: parent.width - 28
                        spacing: 12
                        Icon { icon: Icons.info; color: ShopRules.brand }
                        ColumnLayout {
                            Layout.fillWidth: true
                            M3Text { textStyle: "titleSmall"; color: page.scheme.onSurface; text: "暂无支付方式" }
                            M3Text {
                                Layout.fillWidth: true
                                wrapMode: Text.Wrap
                                textStyle: "bodySmall"
                                color: page.scheme.onSurfaceVariant
                                text: "请先在后台配置支付方式"
                            }
                        }
                    }
                }
                Rectangle {
                    objectName: "paymentList"
                    Layout.fillWidth: true
                    visible: page.flow.paymentMethods.length > 0
                    implicitHeight: methods.implicitHeight
                    radius: 14
                    color: page.scheme.surface
                    border.width: 1
                    border.color: page.scheme.outlineVariant
                    Column {
                        id: methods
                        width: parent.width
                        Repeater {
                            model: page.flow.paymentMethods
                            Item {
                                required property var modelData
                                required property int index
                                width: methods.width
                                height: 68
                                Rectangle {
                                    visible: index > 0
                                    width: parent.width
                                    height: 1
                                    color: page.scheme.outlineVariant
                                }
                                M3Text {
                                    anchors.left: parent.left
                                    anchors.leftMargin: 16
                                    anchors.right: payButton.left
                                    anchors.rightMargin: 12
                                    anchors.verticalCenter: parent.verticalCenter
                                    elide: Text.ElideRight
                                    textStyle: "titleSmall"
                                    fontWeight: Font.Bold
                                    color: page.scheme.onSurface
                                    text: modelData.name
                                }
                                BrandButton {
                                    id: payButton
                                    objectName: "pay_" + modelData.id
                                    anchors.right: parent.right
                                    anchors.rightMargin: 16
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 80
                                    height: 48
                                    text: "付款"
                                    busy: page.flow.payingMethodId === modelData.id
                                    enabled: page.flow.payingMethodId.length === 0
                                    onClicked: page.flow.pay(modelData.id)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
