import QtQuick
import QtTest
import Quorvel.Widgets
import Quorvel.Views.Proxies

// The proxies page driven through its state: tabs follow the groups, a tab tap changes
// the shown group, a delay result repaints its card, a tap selects after 260 ms and a
// double tap goes back to the dashboard.
Item {
    id: root
    width: 1000
    height: 700

    TestCase {
        id: test
        name: "ProxiesPage"
        when: windowShown

        Component {
            id: pageComponent
            ProxiesPage { width: root.width; height: root.height; followAccount: false }
        }

        Component {
            id: groupsSheetComponent
            ProxyGroupsSheet { width: 400; height: 500 }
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

        function makePage() {
            const page = createTemporaryObject(pageComponent, root)
            verify(page)
            return page
        }

        function test_emptyGroupsShowTheEmptyView() {
            const page = makePage()
            const empty = findChild(page, "proxiesEmpty")
            verify(empty.visible)
            compare(empty.label, "No Proxies yet")
            verify(!findChild(page, "proxiesTabBar").visible)
        }

        function test_tabsFollowTheGroupsAndTheKeyboardSwitchesTheShownGroup() {
            probe.setGroups(3, 4)
            const page = makePage()
            tryVerify(() => findChild(page, "tab_Group 2") !== null)
            compare(page.tabView.shownName, "Group 0")
            verify(findChild(page, "groupView_Group 0"))
            // The keyboard path: the tab bar takes focus, Right shows the next group.
            const bar = findChild(page, "proxiesTabBar")
            bar.forceActiveFocus()
            keyClick(Qt.Key_Right)
            tryCompare(page.tabView, "shownName", "Group 1")
            tryVerify(() => findChild(page, "proxyCard_HK 1-0 Netflix") !== null)
            tryVerify(() => findChild(page, "groupView_Group 0") === null, 2000, "only the shown group has a view")
        }

        function test_aTabSwitchReusesTheViewAndEachGroupKeepsItsScrollPlace() {
            probe.setGroups(2, 60)
            const page = makePage()
            tryVerify(() => findChild(page, "tab_Group 1") !== null)
            const view = page.tabView.currentView
            const grid = view.grid
            const top = grid.originY - grid.topMargin
            tryVerify(() => grid.contentHeight > grid.height + 400)
            grid.contentY = top + 400
            page.tabView.selectGroup("Group 1")
            compare(page.tabView.currentView, view, "the one view shows the other group")
            tryVerify(() => findChild(page, "proxyCard_HK 1-0 Netflix") !== null)
            compare(grid.contentY, top, "a group not scrolled yet starts at its top")
            grid.contentY = top + 120
            page.tabView.selectGroup("Group 0")
            compare(page.tabView.shownName, "Group 0")
            compare(grid.contentY, top + 400)
            page.tabView.selectGroup("Group 1")
            compare(grid.contentY, top + 120)
        }

        function stateLayerOf(card) {
            const children = card.background.children
            for (let i = 0; i < children.length; ++i) {
                if (children[i].stateOpacity !== undefined)
                    return children[i]
            }
            return null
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

        // The grid hands the cards scrolled out to the cells scrolled in. A card that
        // changes hands carries nothing of its old row along: no hover or press tint (not
        // even fading), no pending tap, no ring and no running test.
        function test_aRecycledCardTakesNothingAlong() {
            probe.setGroups(1, 400)
            probe.setDelay("HK 0-2 Netflix", 0)
            const page = makePage()
            tryVerify(() => findChild(page, "proxyCard_HK 0-3 Netflix") !== null)
            const grid = page.tabView.currentView.grid
            const chosen = []
            page.tabView.choose.connect((g, t, n, p, back) => chosen.push(n))
            // The keyboard is on the grid, its current card (the first) shows the ring.
            grid.forceActiveFocus(Qt.TabFocusReason)
            const current = findChild(page, "proxyCard_HK 0-0 Netflix")
            tryVerify(() => hasShownRing(current.background), 2000, "the current card's ring")
            const tapped = findChild(page, "proxyCard_HK 0-1 Netflix")
            const testing = findChild(page, "proxyCard_HK 0-2 Netflix")
            const pressed = findChild(page, "proxyCard_HK 0-3 Netflix")
            verify(findChild(testing, "delaySpinner") !== null, "the test runs")
            mouseClick(tapped)
            const at = pressed.mapToItem(root, 10, 10)
            mousePress(root, at.x, at.y)
            tryVerify(() => pressed.pressed)
            tryVerify(() => stateLayerOf(pressed).shownOpacity > 0, 2000, "the press tints the card")

            // Far down: every card shown before leaves its row.
            const names = [tapped.name, testing.name, pressed.name]
            grid.contentY = grid.contentY + grid.height * 4
            waitForItemPolished(grid)
            const cards = [tapped, testing, pressed]
            const reused = cards.filter(c => c.cell !== null)
            verify(reused.length > 0, "a card scrolled out serves a row scrolled in")
            for (let i = 0; i < cards.length; ++i) {
                const card = cards[i]
                if (card.cell === null)
                    continue
                verify(card.name !== names[i], "it shows its new row: " + card.name)
                compare(card.name, card.cell.name)
                const p = card.mapFromItem(root, at.x, at.y)
                const underPointer = p.x >= 0 && p.y >= 0 && p.x < card.width && p.y < card.height
                if (!underPointer) {
                    verify(!card.hovered, card.name + " is not hovered")
                    compare(stateLayerOf(card).shownOpacity, 0, card.name + " has no tint, not even a fading one")
                }
                verify(!card.pressed, card.name + " is not pressed")
                verify(!hasShownRing(card.background), card.name + " shows no ring")
                verify(!findChild(card, "delayText").activeFocus)
                tryVerify(() => findChild(card, "delaySpinner") === null, 2000, card.name + " runs no test")
                verify(findChild(card, "delayBolt").visible, card.name + " is untested")
            }
            // No card of the rows now shown carries the press along.
            const cells = Array.from(grid.contentItem.children).filter(c => c.card !== undefined && c.card !== null)
            verify(cells.length > 0)
            for (const cell of cells)
                verify(!cell.card.pressed, cell.card.name + " is not pressed")
            mouseRelease(root, at.x, at.y)
            // The tap made before the scroll never chooses the row its card serves now.
            wait(400)
            verify(chosen.every(n => n === names[0]), JSON.stringify(chosen))
            // Back up, the rows are shown again as they were.
            grid.contentY = grid.originY - grid.topMargin
            waitForItemPolished(grid)
            const again = findChild(page, "proxyCard_HK 0-2 Netflix")
            verify(again !== null)
            verify(findChild(again, "delaySpinner") !== null, "the test still shows on its own row")
            verify(hasShownRing(findChild(page, "proxyCard_HK 0-0 Netflix").background), "the ring on the current card")
        }

        function test_aSearchNarrowsTheTabsAndLeavingThePageClearsIt() {
            probe.setGroups(3, 2)
            probe.setPageLabel(1)
            const page = makePage()
            tryVerify(() => findChild(page, "tab_Group 2") !== null)
            mouseClick(findChild(page, "appBarSearch"))
            const field = findChild(page, "appBarSearchField")
            tryVerify(() => field.visible)
            field.forceActiveFocus()
            keyClick(Qt.Key_2)
            keyClick(Qt.Key_Minus)
            tryCompare(page.tabView.groups, "count", 1)
            compare(page.tabView.shownName, "Group 2")
            probe.setPageLabel(0)
            tryCompare(page.tabView.groups, "count", 3)
            verify(!field.visible, "the search is closed")
        }

        function test_aDelayResultRepaintsItsCard() {
            probe.setGroups(1, 3)
            const page = makePage()
            tryVerify(() => findChild(page, "proxyCard_HK 0-1 Netflix") !== null)
            const card = findChild(page, "proxyCard_HK 0-1 Netflix")
            verify(findChild(card, "delayBolt").visible, "untested: the bolt")
            probe.setDelay("HK 0-1 Netflix", 0)
            verify(findChild(card, "delaySpinner").visible, "testing: the spinner")
            probe.setDelay("HK 0-1 Netflix", 650)
            const value = findChild(card, "delayValue")
            verify(value.visible)
            compare(value.text, "650 ms")
            compare(String(value.color), "#c57f0a")
            probe.setDelay("HK 0-1 Netflix", -1)
            compare(value.text, "Timeout")
            verify(findChild(card, "chip_HK"), "the region chip read from the name")
            verify(findChild(card, "chip_Netflix"))
        }

        function test_aDoubleTapSelectsAndGoesToTheDashboard() {
            probe.setGroups(1, 3)
            probe.setPageLabel(1)
            const page = makePage()
            tryVerify(() => findChild(page, "proxyCard_HK 0-2 Netflix") !== null)
            const card = findChild(page, "proxyCard_HK 0-2 Netflix")
            const chosen = []
            page.tabView.choose.connect((g, t, n, p, back) => chosen.push([g, n, back]))
            mouseClick(card)
            compare(chosen.length, 0, "a single tap waits 260 ms")
            mouseClick(card)
            compare(chosen.length, 1)
            compare(chosen[0][1], "HK 0-2 Netflix")
            compare(chosen[0][2], true)
            compare(probe.pageLabel(), 0, "the dashboard")
            mouseClick(card)
            tryVerify(() => chosen.length === 2, 2000, "a single tap selects once its timer has run")
            compare(chosen[1][2], false)
        }

        function test_theFloatingButtonTestsTheShownGroupThroughTheCore() {
            probe.setGroups(2, 3)
            probe.setCoreDelay("HK 0-0 Netflix", 42)
            probe.setCoreDelay("HK 0-1 Netflix", -1)
            const page = makePage()
            tryVerify(() => findChild(page, "proxyCard_HK 0-2 Netflix") !== null)
            const before = probe.sortNum()
            const requests = probe.delayRequests()
            mouseClick(findChild(page, "delayTestButton"))
            tryVerify(() => probe.sortNum() === before + 1, 2000, "the sort counter rises once the group is tested")
            compare(probe.delayRequests() - requests, 3, "one request per shown proxy")
            const card = findChild(page, "proxyCard_HK 0-0 Netflix")
            tryCompare(findChild(card, "delayValue"), "text", "42 ms")
            compare(findChild(findChild(page, "proxyCard_HK 0-1 Netflix"), "delayValue").text, "Timeout")
        }

        function test_theBoltTestsOneCard() {
            probe.setGroups(1, 2)
            probe.setCoreDelay("HK 0-1 Netflix", 300)
            const page = makePage()
            tryVerify(() => findChild(page, "proxyCard_HK 0-1 Netflix") !== null)
            const card = findChild(page, "proxyCard_HK 0-1 Netflix")
            mouseClick(findChild(card, "delayBolt"))
            tryCompare(findChild(card, "delayValue"), "text", "300 ms")
            verify(findChild(findChild(page, "proxyCard_HK 0-0 Netflix"), "delayBolt").visible, "the other card untested")
        }

        function test_theListLayoutFoldsGroupsAndShowsTheirCardsInRows() {
            probe.setGroups(3, 5)
            probe.addCurrentProfile([])
            probe.setStyleType(1)
            const page = makePage()
            tryVerify(() => findChild(page, "proxiesListView") !== null)
            verify(!findChild(page, "delayTestButton").visible, "no floating button in the list layout")
            verify(!findChild(page, "locateButton").visible, "no locate button in the list layout")
            const list = findChild(page, "proxiesListView")
            tryVerify(() => findChild(list, "listHeader_Group 2") !== null)
            verify(findChild(list, "proxyCard_HK 0-0 Netflix") === null, "every group starts folded")
            const header = findChild(list, "listHeader_Group 0")
            verify(!findChild(header, "headerLocate").visible, "folded: no locate button")
            compare(findChild(header, "headerType").text, "Selector")

            mouseClick(findChild(header, "headerExpand"))
            tryVerify(() => JSON.stringify(probe.unfolded()) === '["Group 0"]', 2000, "stored in the profile")
            tryVerify(() => findChild(list, "proxyCard_HK 0-4 Netflix") !== null, 2000, "the group's cards in rows")
            const columns = list.model.columns
            const first = findChild(list, "proxyCard_HK 0-0 Netflix")
            const second = findChild(list, "proxyCard_HK 0-1 Netflix")
            compare(second.mapToItem(list, 0, 0).y, first.mapToItem(list, 0, 0).y, "the first row")
            const last = findChild(list, "proxyCard_HK 0-" + columns + " Netflix")
            verify(last.mapToItem(list, 0, 0).y > first.mapToItem(list, 0, 0).y, "the next row below")

            // A delay result repaints its card; the header's delay test asks the core for the group.
            probe.setDelay("HK 0-1 Netflix", 120)
            compare(findChild(second, "delayValue").text, "120 ms")
            const before = probe.delayRequests()
            findChild(list, "listHeader_Group 0").testDelay("Group 0")
            tryVerify(() => probe.delayRequests() - before === 5, 2000, "one request per shown proxy")

            // A second press folds it again.
            mouseClick(findChild(findChild(list, "listHeader_Group 0"), "headerExpand"))
            tryVerify(() => probe.unfolded().length === 0)
            tryVerify(() => findChild(list, "proxyCard_HK 0-0 Netflix") === null)
        }

        function test_withoutACurrentProfileAFoldPressChangesNothing() {
            probe.setGroups(2, 3)
            probe.setStyleType(1)
            const page = makePage()
            tryVerify(() => findChild(page, "listHeader_Group 1") !== null)
            mouseClick(findChild(findChild(page, "listHeader_Group 1"), "headerExpand"))
            wait(50)
            verify(findChild(page, "proxyCard_HK 1-0 Netflix") === null)
        }

        function test_aGroupThatCannotBeChosenShowsTheTipAndStays() {
            probe.setGroups(3, 2)
            probe.setPageLabel(1)
            const page = makePage()
            tryVerify(() => findChild(page, "tab_Group 2") !== null)
            page.tabView.selectGroup("Group 2")
            tryVerify(() => findChild(page, "proxyCard_HK 2-0 Netflix") !== null)
            const toasts = probe.toasts().length
            const card = findChild(page, "proxyCard_HK 2-0 Netflix")
            mouseClick(card)
            mouseClick(card)
            compare(probe.toasts().length, toasts + 1)
            compare(probe.toasts()[toasts], "The current proxy group cannot be selected.")
            compare(probe.pageLabel(), 1, "a double tap does not leave the page")
        }

        function test_theGroupsSheetShowsTheGroupsAndChoosesOne() {
            probe.setGroups(3, 2)
            const page = makePage()
            tryVerify(() => findChild(page, "tab_Group 2") !== null)
            const sheet = createTemporaryObject(groupsSheetComponent, root,
                                                { groups: page.tabView.groups, currentName: page.tabView.shownName })
            tryVerify(() => findChild(sheet, "groupCard_Group 2") !== null)
            verify(findChild(sheet, "groupCard_Group 0").isSelected, "the current group")
            verify(!findChild(sheet, "groupCard_Group 1").isSelected)
            const chosen = []
            sheet.chosen.connect(n => chosen.push(n))
            mouseClick(findChild(sheet, "groupCard_Group 2"))
            compare(chosen, ["Group 2"])
        }

        function test_theProvidersEntryFollowsTheProviders() {
            const page = makePage()
            verify(!page.hasProviders)
            probe.setProviders(2)
            tryVerify(() => page.hasProviders)
        }

    }
}
