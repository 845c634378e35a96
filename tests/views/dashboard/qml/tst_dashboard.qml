import QtQuick
import QtTest
import Quorvel.Widgets
import Quorvel.Enums
import Quorvel.Views.Dashboard

Item {
    id: root
    width: 1000
    height: 900

    Component {
        id: pageComponent
        DashboardPage { anchors.fill: parent }
    }

    TestCase {
        id: tc
        name: "DashboardPage"
        when: windowShown

        property var page: null

        // Offscreen, a frame is drawn only when something changed, and waitForRendering
        // would run to its time-out; asking for a frame first ends the wait on the next
        // one, with every item polished and laid out.
        function waitForFrame(item) {
            item.Window.window.update()
            waitForRendering(item)
        }

        function findByName(item, name) {
            if (!item)
                return null
            if (item.objectName === name)
                return item
            const kids = item.children || []
            for (let i = 0; i < kids.length; ++i) {
                const found = findByName(kids[i], name)
                if (found)
                    return found
            }
            if (item.contentItem && item.contentItem !== item) {
                const found = findByName(item.contentItem, name)
                if (found)
                    return found
            }
            return null
        }
        function item(name) {
            const found = findByName(page, name)
            verify(found, name)
            return found
        }
        function text(name) { return item(name).text }
        function settle() {
            wait(0)
            wait(0)
        }

        function init() {
            probe.reset()
            page = createTemporaryObject(pageComponent, root)
            verify(page)
            waitForFrame(page)
        }
        function cleanup() {
            page = null
        }

        function test_connect_is_busy_until_settled() {
            const button = item("powerButton")
            compare(text("powerStatus"), "未连接")
            mouseClick(button)
            compare(probe.startCalls, 1)
            compare(text("powerStatus"), "未连接", "not yet started")
            mouseClick(button)
            compare(probe.startCalls, 1, "a second press while busy is dropped")
            probe.finishStart(true)
            settle()
            compare(text("powerStatus"), "连接中", "started, still busy and detecting")
            probe.setDetection(false, "JP")
            compare(text("powerStatus"), "连接中", "busy for 800 ms after the start")
            probe.advance(799)
            settle()
            compare(text("powerStatus"), "连接中")
            probe.advance(1)
            settle()
            compare(text("powerStatus"), "已连接")
            // A stop has no busy time.
            mouseClick(button)
            compare(probe.stopCalls, 1)
            settle()
            compare(text("powerStatus"), "未连接")
        }

        function test_failed_check_and_failed_start() {
            mouseClick(item("powerButton"))
            probe.finishStart(true)
            settle()
            probe.setDetection(false, "")
            probe.advance(800)
            settle()
            compare(text("powerStatus"), "连接异常")
            verify(item("locationRetry").visible)
            const before = probe.checkIpNum()
            mouseClick(item("locationSummary"))
            compare(probe.checkIpNum(), before + 1, "a tap checks again")

            probe.reset()
            mouseClick(item("powerButton"))
            probe.finishStart(false)
            settle()
            compare(text("powerStatus"), "未连接", "a failed start clears the busy flag")
            mouseClick(item("powerButton"))
            compare(probe.startCalls, 2, "and takes the next press")
        }

        function test_timer_counts_while_connected_with_an_active_plan() {
            probe.setStarted(true)
            probe.setDetection(false, "US")
            settle()
            compare(text("connectionTimer"), "00:00:00")
            probe.advance(3000)
            settle()
            compare(text("connectionTimer"), "00:00:03")
            probe.setMode(Enums.Mode.global)
            settle()
            compare(text("connectionTimer"), "00:00:00", "a new key starts again")
            probe.advance(2000)
            compare(text("connectionTimer"), "00:00:02")
            probe.setDetection(true, "")
            settle()
            compare(text("connectionTimer"), "00:00:00", "a re-check stops it")
        }

        function test_plan_without_total_keeps_timer_stopped() {
            probe.setPlan("none")
            probe.setStarted(true)
            probe.setDetection(false, "US")
            settle()
            probe.advance(5000)
            compare(text("connectionTimer"), "00:00:00")
            compare(text("nodeText"), "请先购买套餐")
            compare(text("planName"), "你还未购买流量包")
            compare(text("planAction"), "去购买")
            verify(!item("delayText").visible)
        }

        function test_plan_texts() {
            const cases = [
                { plan: "active", name: "Pro 100G", action: "续费套餐", valid: "1天" },
                { plan: "expired", name: "套餐已过期", action: "去续费", valid: "0天" },
                { plan: "noExpiry", name: "Pro 100G", action: "续费套餐", valid: "长期有效" },
            ]
            let sample = 0
            for (const c of cases) {
                probe.setPlan(c.plan)
                probe.setTraffic(++sample, 0) // the subscription is read at the next rebuild
                settle()
                compare(text("planName"), c.name, c.plan)
                compare(text("planAction"), c.action, c.plan)
                compare(findByName(item("validMetric"), "metricValue").text, c.valid, c.plan)
                compare(findByName(item("usageMetric"), "metricValue").text, "1.50 GB / 100.00 GB", c.plan)
            }
        }

        function test_mode_switch() {
            probe.setMode(Enums.Mode.direct)
            settle()
            verify(item("modeItem_0").selected, "direct shows as 智能")
            mouseClick(item("modeItem_1"))
            compare(probe.mode(), Enums.Mode.global)
            verify(item("modeItem_1").selected)
            mouseClick(item("modeItem_0"))
            compare(probe.mode(), Enums.Mode.rule)
        }

        function test_node_and_plan_open_pages() {
            mouseClick(item("nodeSummary"))
            compare(probe.pageLabel(), Enums.PageLabel.proxies)
            probe.setPlan("expired")
            probe.setTraffic(1, 1)
            settle()
            mouseClick(item("nodeSummary"))
            compare(probe.pageLabel(), Enums.PageLabel.shop)
            probe.reset()
            mouseClick(item("planSummary"))
            compare(probe.pageLabel(), Enums.PageLabel.shop)
        }

        function test_speed_and_location() {
            probe.setTraffic(1536, 2 * 1024 * 1024)
            settle()
            const up = findByName(item("uploadPill"), "pillText").text
            const down = findByName(item("downloadPill"), "pillText").text
            compare(up, "1.5KB/s")
            compare(down, "2MB/s")
            probe.setDetection(false, "cd")
            settle()
            verify(item("locationText").plainText.endsWith(" Congo"))
            probe.setDetection(true, "")
            settle()
            verify(item("locationSpinner").visible)
        }

        // Off screen (another home page current, or the window in the tray) the page
        // follows the state but is told nothing; back on screen it shows the latest.
        function test_off_screen_page_waits_for_its_return() {
            const up = findByName(item("uploadPill"), "pillText")
            probe.setTraffic(1536, 0)
            settle()
            compare(up.text, "1.5KB/s")
            page.visible = false
            probe.setTraffic(3072, 0)
            settle()
            compare(up.text, "1.5KB/s", "not told while off screen")
            page.visible = true
            compare(up.text, "3KB/s")
        }

        function test_core_status_button() {
            const button = item("coreStatusButton")
            probe.setCoreStatus(Enums.CoreStatus.connecting)
            verify(item("coreSpinner").visible)
            probe.setCoreStatus(Enums.CoreStatus.connected)
            verify(!item("coreSpinner").visible)
        }

        function test_keyboard() {
            const button = item("powerButton")
            button.forceActiveFocus(Qt.TabFocusReason)
            verify(button.visualFocus)
            keyClick(Qt.Key_Return)
            compare(probe.startCalls, 1, "Enter presses the focused button")
            // Tab walks the column in reading order and goes on into the cards below it;
            // Shift+Tab walks back the same way.
            const order = ["modeItem_0", "modeItem_1", "powerButton", "locationSummary", "nodeSummary", "planSummary",
                           "card_networkSpeed"]
            item(order[0]).forceActiveFocus(Qt.TabFocusReason)
            for (let i = 1; i < order.length; ++i) {
                keyClick(Qt.Key_Tab)
                verify(item(order[i]).activeFocus, order[i])
                verify(item(order[i]).visualFocus, order[i] + " shows its focus")
            }
            for (let i = order.length - 2; i >= 0; --i) {
                keyClick(Qt.Key_Backtab)
                verify(item(order[i]).activeFocus, "back to " + order[i])
            }
        }

        // Enter and Space press the focused summary; Escape, with nothing to go back to on
        // this page, leaves the page and its state as they were.
        function test_enter_and_escape() {
            const cases = [["nodeSummary", Qt.Key_Return, Enums.PageLabel.proxies],
                           ["planSummary", Qt.Key_Enter, Enums.PageLabel.shop],
                           ["nodeSummary", Qt.Key_Space, Enums.PageLabel.proxies]]
            for (const c of cases) {
                probe.reset()
                item(c[0]).forceActiveFocus(Qt.TabFocusReason)
                keyClick(c[1])
                compare(probe.pageLabel(), c[2], c[0])
            }
            probe.reset()
            const power = item("powerButton")
            power.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Escape)
            compare(probe.pageLabel(), Enums.PageLabel.dashboard)
            compare(probe.startCalls, 0, "Escape presses nothing")
            verify(power.activeFocus, "and keeps the focus where it was")
        }
    }
}
