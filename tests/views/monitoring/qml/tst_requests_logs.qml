import QtQuick
import QtTest
import Quorvel.Widgets
import Quorvel.Views.Monitoring

// The requests and logs pages on their provider lists and a hand-driven clock: a
// burst shown at the end of the throttle window, newest first, the empty texts,
// level and chain chips turning into keyword chips, the follow button, and the
// keyboard: Tab in reading order, Enter opening a request, Escape going back.
Item {
    id: root
    width: 1000
    height: 700

    RequestsPage {
        id: requests
        width: parent.width / 2
        height: parent.height
        viewState: requestsState
    }
    LogsPage {
        id: logs
        x: parent.width / 2
        width: parent.width / 2
        height: parent.height
        viewState: logsState
    }

    TestCase {
        name: "RequestsAndLogsPages"
        when: windowShown

        function find(item, name) {
            const found = findChild(item, name)
            verify(found !== null, name)
            return found
        }

        function test_1_emptyPagesSayWhatIsMissing() {
            compare(requests.shownCount, 0)
            compare(find(requests, "requestsEmpty").label, "No Requests yet")
            verify(find(requests, "requestsEmpty").visible)
            compare(find(logs, "logsEmpty").label, "No Logs yet")
        }

        function test_2_aBurstShowsAtTheWindowsEndNewestFirst() {
            clock.addLog("first line", 1)
            clock.addLog("second line", 3)
            clock.addRequest("a", "HK")
            clock.addRequest("b", "JP")
            clock.advance(299)
            compare(logs.shownCount, 0)
            clock.advance(1)
            compare(logs.shownCount, 2)
            compare(requests.shownCount, 2)
            const list = find(logs, "logsList")
            list.forceLayout()
            compare(list.itemAtIndex(0).payload, "second line")
            compare(list.itemAtIndex(1).payload, "first line")
            const reqList = find(requests, "requestsList")
            reqList.forceLayout()
            compare(reqList.itemAtIndex(0).connectionId, "b")
            verify(!reqList.itemAtIndex(0).showClose)
        }

        function test_3_levelChipFiltersByLevel() {
            const list = find(logs, "logsList")
            list.forceLayout()
            const chip = findChild(list.itemAtIndex(0), "levelChip")
            compare(chip.label, "error")
            mouseClick(chip)
            tryCompare(logsState, "keywords", ["error"])
            compare(logs.shownCount, 1)
            find(logs, "logsScaffold").removeKeyword("error")
            tryCompare(logs, "shownCount", 2)
        }

        function test_4_chainChipFiltersRequests() {
            const list = find(requests, "requestsList")
            list.forceLayout()
            mouseClick(findChild(list.itemAtIndex(0), "chainChip"))
            tryCompare(requestsState, "keywords", ["JP"])
            compare(requests.shownCount, 1)
            find(requests, "requestsScaffold").removeKeyword("JP")
            tryCompare(requests, "shownCount", 2)
        }

        function test_5_followButtonFlipsFollowing() {
            const button = find(logs, "followButton")
            verify(logsState.autoScrollToEnd)
            compare(button.iconName, Icons.cancel)
            mouseClick(button)
            verify(!logsState.autoScrollToEnd)
            compare(button.iconName, Icons.arrowUpward)
            mouseClick(button)
            verify(logsState.autoScrollToEnd)
        }

        function test_6_keyboardOnBothPages() {
            // Logs: search, then export.
            const logSearch = find(logs, "appBarSearch")
            logSearch.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Tab)
            verify(find(logs, "exportLogs").activeFocus, "search, then export")
            const logScaffold = find(logs, "logsScaffold")
            logSearch.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            tryVerify(() => logScaffold.searching, 2000, "Space on the search button opens the search")
            keyClick(Qt.Key_Escape)
            tryVerify(() => !logScaffold.searching, 2000, "Escape leaves it")

            // Requests: search, then the newest row; Enter opens it, Escape closes it.
            const reqSearch = find(requests, "appBarSearch")
            reqSearch.forceActiveFocus(Qt.TabFocusReason)
            const list = find(requests, "requestsList")
            list.forceLayout()
            const row = list.itemAtIndex(0)
            keyClick(Qt.Key_Tab)
            verify(row.activeFocus, "search, then the newest request")
            keyClick(Qt.Key_Return)
            const top = root.Window.window.contentItem
            tryVerify(() => findChild(top, "detailLine_rule") !== null, 5000, "Enter opens the details")
            keyClick(Qt.Key_Escape)
            tryVerify(() => findChild(top, "detailLine_rule") === null, 5000, "Escape closes them")
        }

        // A click makes the request under the pointer the current row, with the focus,
        // and the focus is back on it once its details are closed.
        function test_7_aClickMakesTheRequestCurrent() {
            const list = find(requests, "requestsList")
            list.forceLayout()
            compare(requests.shownCount, 2)
            list.currentIndex = 0
            const second = list.itemAtIndex(1)
            mouseClick(findChild(second, "rowTapArea"), 100, 10)
            compare(list.currentIndex, 1, "the clicked request is current")
            const top = root.Window.window.contentItem
            tryVerify(() => findChild(top, "detailLine_rule") !== null, 5000, "the click opens the details")
            keyClick(Qt.Key_Escape)
            tryVerify(() => findChild(top, "detailLine_rule") === null, 5000, "Escape closes them")
            tryVerify(() => second.activeFocus, 2000, "the clicked request has the focus again")
            keyClick(Qt.Key_Up)
            compare(list.currentIndex, 0, "Up moves from the clicked request")
            verify(list.itemAtIndex(0).activeFocus)
        }
    }
}
