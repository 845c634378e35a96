import QtQuick
import QtTest
import Quorvel.Widgets
import Quorvel.Enums
import Quorvel.L10n
import Quorvel.Views.Dashboard

Item {
    id: root
    width: 430
    height: 900

    Component {
        id: cardsComponent
        DashboardCards { width: 430 }
    }
    // The cards on a navigator, which their sheets need.
    Component {
        id: navComponent
        CommonNavigator {
            anchors.fill: parent
            initialItem: Item { DashboardCards { width: 430 } }
        }
    }

    Component { id: spyComponent; SignalSpy {} }

    TestCase {
        name: "DashboardCards"
        when: windowShown

        property var grid: null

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
            const found = findByName(grid, name)
            verify(found, name)
            return found
        }
        function init() {
            probe.reset()
            grid = createTemporaryObject(cardsComponent, root)
            verify(grid)
            waitForFrame(grid)
        }
        function cleanup() {
            grid = null
            // A sheet a failed case left open.
            while (BackDispatcher.count > 0 && BackDispatcher.dispatch()) {}
        }

        // The default choice in its order, each card as many rows high as it states, in as
        // many columns as the width holds.
        function test_default_cards_and_heights() {
            const cases = [["card_networkSpeed", 2], ["card_systemProxyButton", 1], ["card_tunButton", 1],
                           ["card_outboundMode", 2], ["card_networkDetection", 1], ["card_trafficUsage", 2],
                           ["card_intranetIp", 1]]
            const columns = DashboardRules.cardColumns(430, Theme.textScale, Theme.mAp(14))
            compare(grid.crossAxisCount, columns)
            for (const c of cases) {
                const card = item(c[0])
                compare(card.height, Theme.getWidgetHeight(c[1]), c[0])
                fuzzyCompare(card.width, (430 - (columns - 1) * Theme.mAp(14)) / columns, 1, c[0])
            }
            verify(findByName(grid, "card_vpnButton") === null, "not chosen")
        }

        function test_chosen_cards_follow_the_setting() {
            probe.setCards([Enums.DashboardWidget.vpnButton, Enums.DashboardWidget.memoryInfo,
                            Enums.DashboardWidget.outboundModeV2])
            tryVerify(() => findByName(grid, "card_vpnButton") !== null)
            verify(findByName(grid, "card_outboundModeV2") !== null)
            verify(findByName(grid, "card_networkSpeed") === null)
            // The memory card reads the client's memory on the turn after it appears.
            verify(findByName(grid, "card_memoryInfo") !== null)
            tryVerify(() => item("memoryValue").text !== "0", 3000, "a first reading")
            verify(["B", "KB", "MB", "GB"].includes(item("memoryUnit").text), item("memoryUnit").text)
        }

        function test_mode_rows_and_bar_change_the_mode() {
            mouseClick(item("modeRow_global"))
            compare(probe.mode(), Enums.Mode.global)
            mouseClick(item("modeRow_direct"))
            compare(probe.mode(), Enums.Mode.direct)
            const row = item("modeRow_rule")
            row.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            compare(probe.mode(), Enums.Mode.rule, "Enter chooses the focused row")
            probe.setCards([Enums.DashboardWidget.outboundModeV2])
            tryVerify(() => findByName(grid, "modeBar") !== null)
            const bar = item("modeBar")
            compare(bar.groupValue, Enums.Mode.rule)
            probe.setMode(Enums.Mode.direct)
            tryCompare(bar, "groupValue", Enums.Mode.direct, 1000, "the bar follows the mode")
            bar.valueChanged(Enums.Mode.global)
            compare(probe.mode(), Enums.Mode.global, "a chosen segment changes the mode")
        }

        function test_switches_set_their_flags() {
            const cases = [["card_tunButton", () => probe.tunOn()], ["card_systemProxyButton", () => probe.systemProxyOn()]]
            for (const c of cases) {
                const toggle = findByName(item(c[0]), "cardSwitch")
                verify(toggle, c[0])
                verify(!toggle.checked)
                mouseClick(toggle)
                verify(c[1](), c[0] + " on")
                tryVerify(() => toggle.checked, 1000, c[0] + " shows it")
                mouseClick(toggle)
                verify(!c[1](), c[0] + " off")
            }
        }

        function test_intranet_and_detection_lines() {
            verify(item("intranetLoading").visible, "unknown: loading")
            probe.setLocalIp("")
            tryVerify(() => item("intranetText").visible)
            compare(item("intranetText").text, L10n.tr("noNetwork"))
            probe.setLocalIp("192.168.1.20")
            compare(item("intranetText").text, "192.168.1.20")

            probe.setDetection(true, "")
            verify(item("detectionLoading").visible)
            probe.setDetection(false, "")
            verify(item("detectionTimeout").visible)
            compare(item("detectionTimeout").text, "Timeout")
            probe.setDetection(false, "JP")
            verify(item("detectionIp").visible)
            compare(item("detectionIp").text, "203.0.113.7")
        }

        function test_speed_and_usage() {
            compare(item("speedChart").points.length, 2, "a flat start without samples")
            probe.setTraffic(1536, 0)
            tryVerify(() => item("speedChart").points.length === 3)
            probe.setTotal(1536, 0)
            const donut = item("usageDonut")
            tryVerify(() => donut.chartData[0].value === 1537)
            compare(donut.chartData[1].value, 1, "a zero total still draws")
        }
    
        // At rest the totals grow by a little every second: the donut draws such a drift
        // at once rather than moving to it (a move draws frames for its whole length);
        // a visible change still moves. Off screen the cards are told nothing.
        function test_usage_donut_still_at_rest_and_cards_off_screen() {
            const donut = item("usageDonut")
            probe.setTotal(100000, 500000)
            tryVerify(() => donut.chartData[0].value === 100001)
            tryCompare(donut, "progress", 1)
            const moves = createTemporaryObject(spyComponent, root, { target: donut, signalName: "progressChanged" })
            probe.setTotal(100100, 500400)
            tryVerify(() => donut.chartData[0].value === 100101)
            compare(moves.count, 0, "no move for a drift no one sees")
            probe.setTotal(300000, 500000)
            tryVerify(() => donut.chartData[0].value === 300001)
            verify(moves.count > 0, "a visible change moves")

            grid.visible = false
            probe.setTotal(400000, 500000)
            wait(0)
            compare(donut.chartData[0].value, 300001, "not told while off screen")
            grid.visible = true
            compare(donut.chartData[0].value, 400001)
        }

        // A press on a switch card (beside its switch) opens its settings in a sheet with
        // the rows the card stands for; a row there sets the flag as the card's switch
        // does, and Escape closes the sheet.
        function test_switch_cards_open_their_sheets() {
            probe.setCards([Enums.DashboardWidget.tunButton, Enums.DashboardWidget.systemProxyButton,
                            Enums.DashboardWidget.vpnButton])
            const nav = createTemporaryObject(navComponent, root)
            verify(nav)
            const all = ["tun.enable", "tun.stack", "systemProxy", "bypassDomain", "vpnEnable", "vpnSystemProxy"]
            const cases = [
                { card: "card_tunButton", which: "tun", rows: ["tun.enable", "tun.stack"], title: L10n.tr("tun") },
                { card: "card_systemProxyButton", which: "systemProxy", rows: ["systemProxy", "bypassDomain"],
                  title: L10n.tr("systemProxy") },
                { card: "card_vpnButton", which: "vpn", rows: ["vpnEnable", "vpnSystemProxy", "tun.stack"], title: "VPN" },
            ]
            const overlay = root.Window.window.contentItem
            for (const c of cases) {
                let card = null
                tryVerify(() => (card = findByName(nav, c.card)) !== null, 2000, c.card)
                waitForFrame(card)
                mouseClick(card, 24, card.height / 2)
                let sheet = null
                tryVerify(() => (sheet = findByName(overlay, "switchCardSheet_" + c.which)) !== null
                          && sheet.visible, 3000, c.which)
                wait(300) // the sheet's entry
                compare(sheet.title, c.title, c.which)
                for (const name of all) {
                    const row = findByName(sheet, name)
                    verify(row, c.which + ": " + name)
                    compare(row.visible, c.rows.includes(name), c.which + ": " + name)
                }
                keyClick(Qt.Key_Escape)
                tryVerify(() => { const s = findByName(overlay, "switchCardSheet_" + c.which); return !s || !s.visible },
                          3000, c.which + " closes on Escape")
                wait(300)
            }
            // The sheet's rows write the same flags.
            mouseClick(findByName(nav, "card_vpnButton"), 24, 20)
            let sheet = null
            tryVerify(() => (sheet = findByName(overlay, "switchCardSheet_vpn")) !== null && sheet.visible, 3000)
            wait(300)
            verify(!probe.vpnOn())
            mouseClick(findByName(sheet, "vpnEnable"))
            tryVerify(() => probe.vpnOn(), 1000, "the sheet's VPN row sets the flag")
            tryVerify(() => findByName(findByName(nav, "card_vpnButton"), "cardSwitch").checked, 1000,
                      "and the card's switch follows")
            keyClick(Qt.Key_Escape)
            wait(300)
        }
    }
}
