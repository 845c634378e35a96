import QtQuick
import QtTest
import Quorvel.Widgets
import Quorvel.Views.Monitoring

// The connections page on a scripted core: rows from the first poll, chain chips
// turning into keyword chips, closing a row, and the note while the core is silent.
Item {
    id: root
    width: 1000
    height: 700

    ConnectionsPage {
        id: page
        anchors.fill: parent
        viewState: connectionsState
        silentText: "silent"
    }

    TestCase {
        name: "ConnectionsPage"
        when: windowShown

        function find(name) {
            const found = findChild(page, name)
            verify(found !== null, name)
            return found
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
            compare(find("connectionSubtitle").text, "curl · 1.5KB ↑ 0B ↓")
        }

        function test_2_chainChipAddsAKeywordOnce() {
            const chip = find("chainChip")
            mouseClick(chip)
            mouseClick(chip)
            compare(connectionsState.keywords, [chip.label])
            compare(page.shownCount, 1)
            connectionsState.keywords = []
            compare(page.shownCount, 2)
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
            compare(note.text, "silent")
            compare(page.shownCount, 1)
            clock.setAnswering(true)
            clock.advance(2000)
            verify(!note.visible)
        }
    }
}
