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
