import QtQuick
import QtTest
import QtQuick.Controls
import Quorvel.Widgets
import Quorvel.Views.Shop

// The shop page over a canned load: the plan cards and their buttons, the two column
// counts, the question before a plan change, and the error view's retry.
Item {
    id: root
    width: 1280
    height: 800

    Component {
        id: pageComponent
        ShopView {
            width: root.width
            height: root.height
            orderPage: Component { Item { objectName: "orderPage"; property var shop; property string planId; property Component ordersPage } }
        }
    }
    Component {
        id: shopStateComponent
        ShopViewState {}
    }
    Component {
        id: orderPageComponent
        OrderPage { width: root.width; height: root.height }
    }
    Component {
        id: ordersPageComponent
        OrdersPage { width: root.width; height: root.height }
    }

    TestCase {
        name: "ShopView"
        when: windowShown

        // Offscreen, a frame is drawn only when something changed, and waitForRendering
        // would run to its time-out; asking for a frame first ends the wait on the next
        // one, with every item polished and laid out.
        function waitForFrame(item) {
            item.Window.window.update()
            waitForRendering(item)
        }

        function find(item, name) {
            const found = findChild(item, name)
            verify(found !== null, name)
            return found
        }
        function open(mode, width) {
            shopFixture.mode = mode
            root.width = width || 1280
            const page = createTemporaryObject(pageComponent, root)
            tryCompare(page.shop, "status", mode === "error" ? "error" : "ready")
            waitForFrame(page)
            return page
        }

        function test_plan_cards_and_their_buttons() {
            const page = open("plans")
            compare(page.title, "在线商店")
            compare(page.shop.plans.count, 3)
            const standard = find(page, "planCard_1")
            compare(find(standard, "planName").text, "Standard")
            compare(find(standard, "chooseButton").text, "选择")
            verify(find(standard, "chooseButton").enabled)
            const premium = find(page, "planCard_2")
            compare(find(premium, "chooseButton").text, "暂不可购买")
            verify(!find(premium, "chooseButton").enabled)
            verify(!find(page, "shopEmpty").visible)
            verify(!find(page, "shopError").visible)
        }

        function test_columns_follow_the_width_data() {
            return [
                { tag: "1280", width: 1280, columns: 2 },
                { tag: "640", width: 640, columns: 2 },
                { tag: "639", width: 639, columns: 1 },
                { tag: "400", width: 400, columns: 1 },
            ]
        }
        function test_columns_follow_the_width(data) {
            const page = open("plans", data.width)
            const first = find(page, "planCard_1")
            const second = find(page, "planCard_2")
            const twoColumns = Math.abs(first.y - second.y) < 1
            compare(twoColumns, data.columns === 2)
            compare(first.width, ShopRules.cardWidth(page.width))
            compare(first.x, 0)
        }

        function test_app_bar_buttons_name_themselves_data() {
            return [
                { tag: "history", button: "historyButton", text: "历史订单" },
                { tag: "refresh", button: "refreshButton", text: "刷新" },
            ]
        }
        function test_app_bar_buttons_name_themselves(data) {
            const page = open("plans")
            const button = find(page, data.button)
            compare(button.ToolTip.text, data.text)
            compare(button.Accessible.name, data.text)
            verify(!button.ToolTip.visible)
            mouseMove(button, button.width / 2, button.height / 2)
            tryVerify(() => button.ToolTip.visible, 2000, "hovering shows the tooltip")
            mouseMove(page, 1, page.height - 1)
            tryVerify(() => !button.ToolTip.visible, 2000, "leaving hides it")
        }

        function test_choosing_asks_before_a_plan_change() {
            const page = open("plans")
            const asked = createTemporaryObject(signalSpyComponent, root, { target: page.shop, signalName: "confirmRequested" })
            const ordered = createTemporaryObject(signalSpyComponent, root, { target: page.shop, signalName: "orderRequested" })
            mouseClick(find(find(page, "planCard_1"), "chooseButton"))
            compare(ordered.count, 1, "the current plan opens at once")
            compare(asked.count, 0)
            mouseClick(find(find(page, "planCard_2"), "chooseButton"))
            compare(ordered.count + asked.count, 1, "a plan not for sale cannot be chosen")
            mouseClick(find(find(page, "planCard_3"), "chooseButton"))
            compare(asked.count, 1)
            verify(asked.signalArguments[0][1].indexOf("你当前正在使用 Standard。") === 0)
            const dialog = findChild(page.Window.window.contentItem, "planChangeDialog")
            verify(dialog !== null, "the question is shown")
            mouseClick(findChild(dialog, "cancelButton"))
            wait(50)
            compare(ordered.count, 1, "cancelling opens nothing")
        }

        function test_keyboard_chooses_with_enter() {
            const page = open("plans")
            const ordered = createTemporaryObject(signalSpyComponent, root, { target: page.shop, signalName: "orderRequested" })
            const button = find(find(page, "planCard_1"), "chooseButton")
            button.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            compare(ordered.count, 1)
        }

        function test_tab_moves_in_reading_order() {
            const page = open("plans")
            const first = find(find(page, "planCard_1"), "chooseButton")
            const third = find(find(page, "planCard_3"), "chooseButton")
            first.forceActiveFocus(Qt.TabFocusReason)
            verify(first.activeFocus)
            keyClick(Qt.Key_Tab)
            verify(third.activeFocus, "the plan not for sale is passed over")
            keyClick(Qt.Key_Backtab)
            verify(first.activeFocus)
        }

        function test_empty_and_error_views() {
            let page = open("empty")
            verify(find(page, "shopEmpty").visible)
            compare(find(page, "shopEmpty").text, "暂无可购买套餐")
            page = open("error")
            verify(find(page, "shopError").visible)
            compare(find(page, "errorMessage").text, "请先登录")
            const loads = shopFixture.loads
            shopFixture.mode = "plans"
            mouseClick(find(page, "retryButton"))
            tryCompare(page.shop, "status", "ready")
            compare(shopFixture.loads, loads + 1)
            compare(page.shop.plans.count, 3)
        }

        function loadedShop() {
            shopFixture.mode = "plans"
            const shop = createTemporaryObject(shopStateComponent, root)
            shop.start()
            tryCompare(shop, "status", "ready")
            return shop
        }

        function test_order_page_periods_coupon_and_methods() {
            root.width = 1280
            const shop = loadedShop()
            const page = createTemporaryObject(orderPageComponent, root, { shop: shop, planId: "1" })
            waitForFrame(page)
            compare(page.title, "下单")
            compare(find(page, "chosenPlan").text, "已选择 Standard")
            const month = find(page, "period_month_price")
            const quarter = find(page, "period_quarter_price")
            verify(month.selected, "the first price is chosen when the page opens")
            verify(!quarter.selected)
            compare(month.width, 128)
            mouseClick(quarter)
            verify(quarter.selected)
            verify(!month.selected)
            compare(page.flow.selectedPeriod, "quarter_price")
            const apply = find(page, "applyCouponButton")
            verify(!apply.enabled, "a blank code cannot be applied")
            page.flow.couponText = "   "
            verify(!apply.enabled)
            page.flow.couponText = "SAVE3"
            verify(apply.enabled)
            verify(find(page, "paymentList").visible)
            verify(!find(page, "noPaymentMethods").visible)
            const toasts = shopFixture.toasts.length
            mouseClick(find(page, "pay_1"))
            // Without the account service the payment fails with a toast, and the button is free again.
            tryCompare(page.flow, "payingMethodId", "")
            compare(shopFixture.toasts.length, toasts + 1)
        }

        function test_order_page_period_tiles_at_400() {
            root.width = 400
            const shop = loadedShop()
            const page = createTemporaryObject(orderPageComponent, root, { shop: shop, planId: "1" })
            waitForFrame(page)
            // (400 − 40 − 28) / 3 is below 128: a third of the grid.
            compare(find(page, "period_month_price").width, (400 - 40 - 28) / 3)
        }

        function test_history_retry_loads_the_shop_again() {
            root.width = 1280
            shopFixture.mode = "error"
            const shop = createTemporaryObject(shopStateComponent, root)
            shop.start()
            tryCompare(shop, "status", "error")
            const loads = shopFixture.loads
            const page = createTemporaryObject(ordersPageComponent, root, { shop: shop })
            tryCompare(page.orders, "status", "error")
            compare(page.title, "历史订单")
            compare(shopFixture.loads, loads, "the first load takes the shop's load as it ended")
            compare(find(page, "ordersError").message, "请先登录")
            shopFixture.mode = "plans"
            mouseClick(find(find(page, "ordersError"), "retryButton"))
            // "重试" runs the shop load again instead of handing back its failure; the
            // orders then need the account service, which this test has not.
            tryCompare(page.orders, "status", "error")
            compare(shopFixture.loads, loads + 1)
            compare(find(page, "ordersError").message, "账号服务不可用")
        }

        function test_order_dialog_answers_data() {
            return [
                { tag: "paid", button: "paidButton", answer: "paid" },
                { tag: "continue", button: "continueButton", answer: "continuePay" },
                { tag: "cancel", button: "cancelPayButton", answer: "cancelPay" },
            ]
        }
        function test_order_dialog_answers(data) {
            let answer = "none"
            const info = { title: "Standard - 月付", balanceText: "- ¥ 0.00", totalText: "¥ 15.00", dueText: "¥ 15.00", notice: data.tag === "cancel" }
            BaseNavigator.showDialog(root, orderInfoComponent, { props: { info: info } }).then(a => answer = a)
            let dialog = null
            tryVerify(() => (dialog = findChild(root.Window.window.contentItem, "orderInfoDialog")) !== null)
            compare(dialog.title, "订单信息")
            compare(findChild(dialog, "otherOrderNotice").visible, info.notice)
            tryVerify(() => findChild(dialog, data.button).visible && findChild(dialog, data.button).width > 0)
            mouseClick(findChild(dialog, data.button))
            tryVerify(() => answer === data.answer)
            tryVerify(() => findChild(root.Window.window.contentItem, "orderInfoDialog") === null, 2000, "the dialog closes")
        }
        function test_pending_dialog_answers() {
            let answer = "none"
            BaseNavigator.showDialog(root, pendingComponent).then(a => answer = a)
            let dialog = null
            tryVerify(() => (dialog = findChild(root.Window.window.contentItem, "pendingOrderDialog")) !== null)
            compare(dialog.title, "订单提醒")
            mouseClick(findChild(dialog, "viewOrdersButton"))
            tryVerify(() => answer === true)
            tryVerify(() => findChild(root.Window.window.contentItem, "pendingOrderDialog") === null, 2000, "the dialog closes")
        }

        Component { id: orderInfoComponent; OrderInfoDialog {} }
        Component { id: pendingComponent; PendingOrderDialog {} }
        Component { id: signalSpyComponent; SignalSpy {} }
    }
}
