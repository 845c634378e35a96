import QtQuick
import QtTest
import Quorvel.Widgets
import Quorvel.Views.Monitoring

// The connections page on a scripted core: rows from the first poll, chain chips
// turning into keyword chips, search, the detail sheet, closing a row, the note
// while the core is silent, close-all, and the keyboard: Tab in reading order,
// Enter opening a row's details, Escape closing the sheet and leaving the search.
Item {
    id: root
    width: 1000
    height: 700

    ConnectionsPage {
        id: page
        anchors.fill: parent
        viewState: connectionsState
    }

    TestCase {
        name: "ConnectionsPage"
        when: windowShown

        function find(name) {
            const found = findChild(page, name)
            verify(found !== null, name)
            return found
        }
        // Sheets open in the window's overlay, outside the page.
        function topItem() {
            return root.Window.window ? root.Window.window.contentItem : root
        }
        function tryFind(name) {
            let found = null
            tryVerify(() => {
                const all = findAllByName(topItem(), name)
                found = all.length > 0 ? all[0] : null
                return found !== null
            }, 5000, name)
            return found
        }
        function findAllByName(item, name) {
            let out = []
            if (!item)
                return out
            if (item.objectName === name && item.visible)
                out.push(item)
            const kids = item.children || []
            for (let i = 0; i < kids.length; ++i)
                out = out.concat(findAllByName(kids[i], name))
            return out
        }
        function rows() {
            const list = find("connectionsList")
            list.forceLayout()
            return list.count
        }

        function test_1_firstPollFillsTheList() {
            tryCompare(page, "shownCount", 2)
            compare(rows(), 2)
            verify(!find("connectionsEmpty").visible)
            const desc = find("connectionDesc")
            compare(desc.text, "tcp://alpha.test:443")
            compare(find("connectionSubtitle").text, "Just now · curl · 1.5KB ↑ 0B ↓")
        }

        function test_2_chainChipAddsAKeywordOnce() {
            const chip = find("chainChip")
            mouseClick(chip)
            mouseClick(chip)
            tryCompare(connectionsState, "keywords", [chip.label])
            compare(page.shownCount, 1)
            const scaffold = find("connectionsScaffold")
            compare(scaffold.keywords, [chip.label])
            scaffold.removeKeyword(chip.label)
            tryCompare(page, "shownCount", 2)
        }

        function test_2a_searchNarrowsTheList() {
            const scaffold = find("connectionsScaffold")
            scaffold.search("beta")
            compare(page.shownCount, 1)
            const list = find("connectionsList")
            list.forceLayout()
            compare(findChild(list.itemAtIndex(0), "connectionDesc").text, "tcp://beta.test:443")
            scaffold.search("")
            compare(page.shownCount, 2)
        }

        function test_2b_tapOpensTheDetailSheet() {
            const list = find("connectionsList")
            list.forceLayout()
            const row = list.itemAtIndex(0)
            compare(row.connectionId, "a")
            mouseClick(findChild(row, "rowTapArea"), 300, 10)
            const line = tryFind("detailLine_rule")
            const labels = findAllByName(topItem(), "detailLabel").map(l => l.text)
            const chips = findAllByName(topItem(), "detailChain").map(c => c.label)
            // Closed before checking, so a failure leaves no sheet over the next tests.
            BaseNavigator.pop(line, undefined)
            tryVerify(() => findAllByName(topItem(), "detailLine_rule").length === 0)
            compare(labels[0], "Creation time")
            compare(labels[labels.length - 1], "Proxy chains")
            verify(labels.indexOf("Process") > 0, labels)
            compare(chips, ["HK", "Auto"])
        }

        function test_2c_keyboardWalksOpensAndGoesBack() {
            tryCompare(page, "shownCount", 2)
            const search = find("appBarSearch")
            search.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Tab)
            verify(find("closeAllConnections").activeFocus, "search, then close-all")
            const list = find("connectionsList")
            list.forceLayout()
            keyClick(Qt.Key_Tab)
            const focused = root.Window.activeFocusItem
            verify(focused === list.itemAtIndex(0) || focused === list.itemAtIndex(1), "then a row")
            const row = focused
            keyClick(Qt.Key_Tab)
            verify(findChild(row, "chainChip").activeFocus || findChild(row, "closeConnection").activeFocus,
                   "then the row's own controls")
            row.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            tryFind("detailLine_rule")
            keyClick(Qt.Key_Escape)
            tryVerify(() => findAllByName(topItem(), "detailLine_rule").length === 0, 5000, "Escape closes the sheet")
            const scaffold = find("connectionsScaffold")
            search.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            tryVerify(() => scaffold.searching, 2000, "Space on the search button opens the field")
            keyClick(Qt.Key_Escape)
            tryVerify(() => !scaffold.searching, 2000, "Escape leaves the search")
            compare(page.shownCount, 2)
        }

        // After a refilter the rows' delegates stand in the order they were made, not
        // the list's: Tab reaches only the current row and its controls, and the arrows
        // move between the rows.
        function test_2d_afterARefilterTabTakesTheCurrentRowAndArrowsMove() {
            tryCompare(page, "shownCount", 2)
            const scaffold = find("connectionsScaffold")
            scaffold.search("beta")
            compare(page.shownCount, 1)
            scaffold.search("")
            compare(page.shownCount, 2)
            const list = find("connectionsList")
            list.forceLayout()
            list.currentIndex = 0
            find("closeAllConnections").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Tab)
            const first = list.itemAtIndex(0)
            compare(root.Window.activeFocusItem, first, "the current row, the first")
            verify(findChild(first, "focusRing").visible, "it shows its focus")
            keyClick(Qt.Key_Tab)
            verify(findChild(first, "chainChip").activeFocus, "its own chips")
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab)
            verify(findChild(first, "closeConnection").activeFocus, "then its close button")
            keyClick(Qt.Key_Tab)
            const after = root.Window.activeFocusItem
            verify(after !== list.itemAtIndex(1) && !findChild(list.itemAtIndex(1), "chainChip").activeFocus,
                   "the other row is no Tab stop")
            first.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Down)
            compare(list.currentIndex, 1)
            verify(list.itemAtIndex(1).activeFocus, "Down moves to the next row")
            verify(findChild(list.itemAtIndex(1), "focusRing").visible)
            keyClick(Qt.Key_Up)
            verify(first.activeFocus, "Up back")
        }

        // A click makes the row under the pointer the current one, with the focus: once
        // its details are closed the arrows and Tab go on from that row. Clicking one of
        // a row's chips makes that row current too and leaves the focus on the chip.
        function test_2e_aClickMakesTheRowCurrent() {
            tryCompare(page, "shownCount", 2)
            const list = find("connectionsList")
            list.forceLayout()
            list.currentIndex = 0
            const first = list.itemAtIndex(0)
            const second = list.itemAtIndex(1)
            mouseClick(findChild(second, "rowTapArea"), 300, 10)
            compare(list.currentIndex, 1, "the clicked row is current")
            tryFind("detailLine_rule")
            keyClick(Qt.Key_Escape)
            tryVerify(() => findAllByName(topItem(), "detailLine_rule").length === 0, 5000, "Escape closes the sheet")
            tryVerify(() => second.activeFocus, 2000, "the clicked row has the focus again")
            verify(findChild(second, "focusRing").visible, "and shows it")
            keyClick(Qt.Key_Tab)
            verify(findChild(second, "chainChip").activeFocus, "Tab goes on to the clicked row's chips")
            second.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Up)
            compare(list.currentIndex, 0, "Up moves from the clicked row")
            verify(first.activeFocus)

            const chip = findChild(second, "chainChip")
            mouseClick(chip)
            const scaffold = find("connectionsScaffold")
            tryCompare(scaffold, "keywords", [chip.label])
            verify(list.currentItem === second, "the clicked chip's row is current")
            verify(chip.activeFocus, "the chip keeps the focus")
            scaffold.removeKeyword(chip.label)
            tryCompare(page, "shownCount", 2)
        }

        function test_3_closeButtonRemovesTheRow() {
            const button = find("closeConnection")
            mouseClick(button)
            tryCompare(page, "shownCount", 1)
        }

        function test_4_silentCoreShowsTheNoteAndRecovers() {
            const note = find("coreSilentNote")
            verify(!note.visible)
            clock.setAnswering(false)
            clock.advance(1000)
            verify(note.visible)
            compare(note.text, "The core is not answering; the list shows what it last gave.")
            compare(page.shownCount, 1)
            clock.setAnswering(true)
            clock.advance(2000)
            verify(!note.visible)
        }

        function test_5_closeAllEmptiesTheList() {
            mouseClick(find("closeAllConnections"))
            tryCompare(page, "shownCount", 0)
            verify(find("connectionsEmpty").visible)
            compare(find("connectionsEmpty").label, "No Connections yet")
        }
    }
}
