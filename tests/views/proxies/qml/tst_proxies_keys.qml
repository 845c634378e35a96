import QtQuick
import QtTest
import Quorvel.Widgets
import Quorvel.Views.Proxies

// The keyboard on the proxies page and its sheets: every control Tab reaches shows that
// it has the focus, Tab goes in reading order (rows top to bottom, each row left to
// right), Enter activates the focused control, Escape ends the search or closes a sheet.
Item {
    id: root
    width: 1000
    height: 700

    TestCase {
        id: test
        name: "ProxiesKeyboard"
        when: windowShown

        Component {
            id: pageComponent
            ProxiesPage { width: root.width; height: root.height; followAccount: false }
        }
        Component {
            id: groupsSheetComponent
            ProxyGroupsSheet { width: 400; height: 500 }
        }
        Component {
            id: settingSheetComponent
            ProxiesSettingSheet { width: 600; height: 700 }
        }
        Component {
            id: providersComponent
            ProvidersView { width: 400; height: 600 }
        }

        function init() {
            probe.prepare()
            probe.clearDelays()
            probe.setViewSize(1000, 700)
            probe.setGroups(0, 0)
            probe.setStyleType(0)
            probe.clearProfiles()
            probe.setProviders(0)
        }

        function focused() {
            return root.Window.activeFocusItem
        }
        function inside(item, scope) {
            for (let it = item; it; it = it.parent) {
                if (it === scope)
                    return true
            }
            return false
        }
        function hasShownRing(item) {
            if (!item || !item.visible)
                return false
            if (item.objectName === "focusRing")
                return true
            for (let i = 0; i < item.children.length; ++i) {
                if (hasShownRing(item.children[i]))
                    return true
            }
            return false
        }
        function label(item) {
            return item ? (item.objectName || String(item)) : "nothing"
        }
        // Every item Tab (or Shift+Tab) reaches inside `scope`, once round, starting
        // after `start`.
        function tabCycle(start, scope, backward) {
            start.forceActiveFocus(backward ? Qt.BacktabFocusReason : Qt.TabFocusReason)
            const seen = []
            for (let i = 0; i < 60; ++i) {
                keyClick(Qt.Key_Tab, backward ? Qt.ShiftModifier : Qt.NoModifier)
                const item = focused()
                if (!item || seen.indexOf(item) >= 0)
                    break
                if (inside(item, scope))
                    seen.push(item)
                if (item === start)
                    break
            }
            return seen
        }
        // The cycle starting at its first item in reading order; each item shows its
        // focus, and each comes after the one before it in reading order (boxes that
        // share a row go left to right, rows top to bottom).
        function checkCycle(items, scope, names) {
            verify(items.length > 0, "Tab reaches the controls")
            const boxes = items.map(it => it.mapToItem(scope, 0, 0, it.width, it.height))
            const before = (a, b) => (a.y < b.y + b.height && b.y < a.y + a.height) ? a.x < b.x : a.y < b.y
            let first = 0
            for (let i = 1; i < items.length; ++i) {
                if (before(boxes[i], boxes[first]))
                    first = i
            }
            const order = []
            for (let i = 0; i < items.length; ++i)
                order.push((first + i) % items.length)
            for (let k = 0; k < order.length; ++k) {
                const item = items[order[k]]
                item.forceActiveFocus(Qt.TabFocusReason)
                verify(item.visualFocus === true || hasShownRing(item), label(item) + " shows its focus")
                if (k === 0)
                    continue
                verify(before(boxes[order[k - 1]], boxes[order[k]]),
                       label(items[order[k - 1]]) + " comes before " + label(item))
            }
            if (names) {
                const got = order.map(i => items[i].objectName)
                for (const name of names)
                    verify(got.indexOf(name) >= 0, name + " is reached by Tab: " + JSON.stringify(got))
            }
            return order.map(i => items[i])
        }
        // Shift+Tab takes the stops of the Tab cycle exactly the other way round.
        function checkReversed(forward, backward) {
            const expected = forward.slice().reverse()
            compare(backward.map(label), expected.map(label), "reverse reading order")
            for (let i = 0; i < expected.length; ++i)
                verify(backward[i] === expected[i], "the same " + label(expected[i]))
        }

        // Sheets and menus open over the whole window, beside this test's item.
        function opened(name) {
            const item = findChild(root.parent, name)
            return item !== null && item.visible ? item : null
        }
        function focusByName(scope, name) {
            const item = findChild(scope, name)
            verify(item, name)
            item.forceActiveFocus(Qt.TabFocusReason)
            return item
        }

        function test_thePageTabsInReadingOrderAndEveryStopShowsFocus() {
            probe.setGroups(30, 8)
            const page = createTemporaryObject(pageComponent, root)
            tryVerify(() => findChild(page, "proxyCard_HK 0-7 Netflix") !== null)
            tryVerify(() => findChild(page, "tabsMore").visible, 2000, "thirty tabs overflow 1000 px")
            const forward = tabCycle(root, page)
            checkCycle(forward, page,
                       ["appBarSearch", "refreshNodesButton", "locateButton", "moreButton", "tab_Group 0",
                        "tabsMoreButton", "proxyCell_HK 0-0 Netflix", "delayText", "delayTestButton"])
            checkReversed(forward, tabCycle(root, page, true))
        }

        function test_theListLayoutTabsInReadingOrderAndEnterFolds() {
            probe.setGroups(3, 3)
            probe.addCurrentProfile(["Group 0"])
            probe.setStyleType(1)
            const page = createTemporaryObject(pageComponent, root)
            tryVerify(() => findChild(page, "proxyCard_HK 0-2 Netflix") !== null)
            const list = findChild(page, "proxiesList")
            const forward = tabCycle(list, list)
            checkCycle(forward, list)
            verify(forward.filter(it => it.objectName === "delayText").length >= 3, "each card's button")
            checkReversed(forward, tabCycle(list, list, true))
            // Enter on a header's expand button unfolds its group.
            const header = findChild(list, "listHeader_Group 1")
            findChild(header, "headerExpand").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            tryVerify(() => probe.unfolded().indexOf("Group 1") >= 0, 2000, "stored in the profile")
            tryVerify(() => findChild(list, "proxyCard_HK 1-0 Netflix") !== null)
        }

        function test_enterActivatesThePagesControls() {
            probe.setGroups(30, 3)
            probe.setCoreDelay("HK 0-0 Netflix", 42)
            const page = createTemporaryObject(pageComponent, root)
            tryVerify(() => findChild(page, "proxyCard_HK 0-2 Netflix") !== null)
            // The grid: its current card is chosen.
            const chosen = []
            page.tabView.choose.connect((g, t, n, p, back) => chosen.push(n))
            focusByName(page, "proxyGrid")
            keyClick(Qt.Key_Right)
            keyClick(Qt.Key_Return)
            compare(chosen, ["HK 0-1 Netflix"])
            // The floating button tests the shown group.
            const requests = probe.delayRequests()
            focusByName(page, "delayTestButton")
            keyClick(Qt.Key_Return)
            tryVerify(() => probe.delayRequests() - requests === 3, 2000, "one request per shown proxy")
            // The overflow button opens the groups sheet; Escape closes it.
            tryVerify(() => findChild(page, "tabsMore").visible)
            focusByName(page, "tabsMoreButton")
            keyClick(Qt.Key_Return)
            tryVerify(() => opened("proxyGroupsSheet") !== null, 2000, "the groups sheet")
            keyClick(Qt.Key_Escape)
            tryVerify(() => opened("proxyGroupsSheet") === null, 3000, "Escape closes the sheet")
            // More: its menu opens.
            focusByName(page, "moreButton")
            keyClick(Qt.Key_Return)
            tryVerify(() => opened("proxiesMoreMenu") !== null, 2000, "the menu")
            keyClick(Qt.Key_Escape)
            tryVerify(() => opened("proxiesMoreMenu") === null, 3000, "Escape closes the menu")
        }

        // A card's delay button: Tab reaches it from its card (the grid's current card,
        // or the card itself in the list layout), it shows its ring, and Enter or Space
        // tests that one proxy; Shift+Tab goes back to the card.
        function test_theDelayButtonTestsOneCardFromTheKeyboard_data() {
            return [{ tag: "cards, space", layout: 0, key: Qt.Key_Space },
                    { tag: "cards, return", layout: 0, key: Qt.Key_Return },
                    { tag: "list, enter", layout: 1, key: Qt.Key_Enter }]
        }
        function test_theDelayButtonTestsOneCardFromTheKeyboard(data) {
            probe.setGroups(1, 3)
            probe.addCurrentProfile(["Group 0"])
            probe.setStyleType(data.layout)
            probe.setCoreDelay("HK 0-1 Netflix", 300)
            const page = createTemporaryObject(pageComponent, root)
            tryVerify(() => findChild(page, "proxyCard_HK 0-2 Netflix") !== null)
            const card = findChild(data.layout === 0 ? page : findChild(page, "proxiesListView"), "proxyCard_HK 0-1 Netflix")
            if (data.layout === 0) {
                focusByName(page, "proxyGrid")
                keyClick(Qt.Key_Right)
            } else {
                card.forceActiveFocus(Qt.TabFocusReason)
            }
            keyClick(Qt.Key_Tab)
            const button = findChild(card, "delayText")
            verify(button.activeFocus, "Tab goes from the card to its delay button: " + label(focused()))
            verify(hasShownRing(button), "the button shows its focus")
            if (data.layout === 0) {
                verify(!hasShownRing(card.background), "the card's own ring gives way")
            }
            const requests = probe.delayRequests()
            keyClick(data.key)
            tryCompare(findChild(card, "delayValue"), "text", "300 ms")
            compare(probe.delayRequests() - requests, 1, "one proxy tested")
            const other = findChild(data.layout === 0 ? page : findChild(page, "proxiesListView"), "proxyCard_HK 0-0 Netflix")
            verify(findChild(other, "delayBolt").visible, "the other cards untested: " + JSON.stringify(other.delay))
            verify(hasShownRing(button), "the ring stays round the result")
            keyClick(Qt.Key_Tab, Qt.ShiftModifier)
            verify(data.layout === 0 ? focused().objectName === "proxyCell_HK 0-1 Netflix" : focused() === card,
                   "Shift+Tab goes back to the card: " + label(focused()))
            if (data.layout === 0) {
                // Past the button Tab leaves the grid; Shift+Tab comes back the same way:
                // the button, the card, then out before the grid.
                const grid = findChild(page, "proxyGrid")
                keyClick(Qt.Key_Tab)
                keyClick(Qt.Key_Tab)
                const after = focused()
                verify(!inside(after, grid), "Tab has left the grid")
                keyClick(Qt.Key_Tab, Qt.ShiftModifier)
                verify(button.activeFocus, "Shift+Tab from past the grid lands on the button: " + label(focused()))
                verify(hasShownRing(button), "which shows its focus")
                keyClick(Qt.Key_Tab, Qt.ShiftModifier)
                compare(focused().objectName, "proxyCell_HK 0-1 Netflix")
                keyClick(Qt.Key_Tab, Qt.ShiftModifier)
                verify(!inside(focused(), grid), "Shift+Tab from the card leaves the grid: " + label(focused()))
                keyClick(Qt.Key_Tab)
                compare(focused().objectName, "proxyCell_HK 0-1 Netflix", "Tab comes back to the card")
                // The current card moved by the arrows carries the button stop with it.
                keyClick(Qt.Key_Left)
                after.forceActiveFocus(Qt.TabFocusReason)
                keyClick(Qt.Key_Tab, Qt.ShiftModifier)
                const first = findChild(page, "proxyCard_HK 0-0 Netflix")
                verify(findChild(first, "delayText").activeFocus, "the first card's button: " + label(focused()))
            }
        }

        function test_escapeEndsTheSearch() {
            probe.setGroups(3, 2)
            const page = createTemporaryObject(pageComponent, root)
            tryVerify(() => findChild(page, "tab_Group 2") !== null)
            mouseClick(findChild(page, "appBarSearch"))
            const field = findChild(page, "appBarSearchField")
            tryVerify(() => field.visible)
            field.forceActiveFocus()
            keyClick(Qt.Key_2)
            tryCompare(page.tabView.groups, "count", 1)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !field.visible, 2000, "the search is closed")
            tryCompare(page.tabView.groups, "count", 3)
        }

        function test_theGroupsSheetTabsInReadingOrderAndEnterChooses() {
            probe.setGroups(6, 2)
            const page = createTemporaryObject(pageComponent, root)
            tryVerify(() => findChild(page, "tab_Group 5") !== null)
            const sheet = createTemporaryObject(groupsSheetComponent, root,
                                                { groups: page.tabView.groups, currentName: page.tabView.shownName })
            tryVerify(() => findChild(sheet, "groupCard_Group 5") !== null)
            const cycle = checkCycle(tabCycle(sheet, sheet), sheet)
            compare(cycle.length, 6, "every group card")
            const chosen = []
            sheet.chosen.connect(n => chosen.push(n))
            focusByName(sheet, "groupCard_Group 3")
            keyClick(Qt.Key_Return)
            compare(chosen, ["Group 3"])
        }

        function test_theSettingSheetTabsInReadingOrderAndEnterChooses() {
            probe.setStyleType(1)
            const sheet = createTemporaryObject(settingSheetComponent, root)
            tryVerify(() => findChild(sheet, "section_iconStyle").visible)
            waitForItemPolished(findChild(sheet, "sections"))
            const cycle = checkCycle(tabCycle(sheet, sheet), sheet)
            compare(cycle.length, 2 + 3 + 3 + 3 + 3, "every card of every section")
            const card = findChild(sheet, "card_size_min").item
            card.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            verify(card.isSelected, "Enter chooses the focused card")
            const name = findChild(sheet, "card_sort_name").item
            name.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Enter)
            verify(name.isSelected)
            verify(!findChild(sheet, "card_sort_defaultText").item.isSelected)
            probe.setStyleType(0)
        }

        function test_theProvidersSheetTabsInReadingOrder() {
            probe.setProviders(2)
            const sheet = createTemporaryObject(providersComponent, root)
            tryVerify(() => findChild(sheet, "provider_provider 1") !== null)
            const cycle = checkCycle(tabCycle(sheet, sheet), sheet)
            // The frame's sync button, then for each provider fetched from an address
            // Upload and Sync.
            compare(cycle.length, 5)
            compare(cycle.slice(1).map(it => it.objectName),
                    ["providerUpload", "providerSync", "providerUpload", "providerSync"])
        }

        function test_theSheetsOfTheMenuCloseWithEscape_data() {
            return [
                { tag: "settings", entry: 0, name: "proxiesSettingSheet" },
                { tag: "providers", entry: 1, name: "providersView" },
            ]
        }
        function test_theSheetsOfTheMenuCloseWithEscape(data) {
            probe.setGroups(2, 2)
            probe.setProviders(1)
            const page = createTemporaryObject(pageComponent, root)
            tryVerify(() => page.hasProviders)
            mouseClick(findChild(page, "moreButton"))
            tryVerify(() => opened("proxiesMoreMenu") !== null)
            const menu = opened("proxiesMoreMenu")
            menu.items[data.entry].onPressed()
            tryVerify(() => opened("proxiesMoreMenu") === null, 3000, "the entry closes the menu")
            tryVerify(() => opened(data.name) !== null, 2000, "the sheet is open")
            keyClick(Qt.Key_Escape)
            tryVerify(() => opened(data.name) === null, 3000, "Escape closes it")
        }
    }
}
