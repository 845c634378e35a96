import QtQuick
import QtTest
import Quorvel.Widgets
import Quorvel.Views.Profiles

Item {
    id: root
    width: 1280
    height: 800

    Component {
        id: navComponent
        CommonNavigator {
            anchors.fill: parent
            initialItem: ProfilesView { pageLabel: 3 }
        }
    }

    TestCase {
        id: tc
        name: "ProfilesView"
        when: windowShown

        property var nav: null
        property var page: null

        function findAll(item, name, out) {
            if (!item)
                return out
            if (item.objectName === name)
                out.push(item)
            const kids = item.children || []
            for (let i = 0; i < kids.length; ++i)
                findAll(kids[i], name, out)
            return out
        }
        function findByName(item, name) {
            const all = findAll(item, name, [])
            return all.length ? all[all.length - 1] : null
        }
        function overlay() { return root.Window.window.contentItem }
        function inOverlay(name) { return findByName(overlay(), name) }
        function card(id) { return findByName(page, "profileCard_" + id) }
        function labelOf(id) { return findByName(card(id), "cardLabel").text }
        function menuLabels(id) {
            return card(id).menuItems().map(entry => entry.label)
        }
        function subLabels(id) {
            const more = card(id).menuItems().find(entry => entry.subItems !== undefined)
            return more.subItems.map(entry => entry.label + (entry.onPressed ? "" : " (off)"))
        }
        function chooseMenu(id, label) {
            mouseClick(findByName(card(id), "cardMenuButton"))
            let entry = null
            tryVerify(() => {
                entry = inOverlay("popupEntry_" + label)
                return entry !== null && entry.visible
            })
            wait(300)
            mouseClick(entry)
        }
        function typeText(text) {
            for (const ch of text)
                keyClick(ch)
        }

        function init() {
            probe.clear()
            probe.setViewSize(1280, 800)
            nav = createTemporaryObject(navComponent, root)
            verify(nav)
            tryVerify(() => findByName(nav, "page_3") !== null)
            page = findByName(nav, "page_3")
        }
        function cleanup() {
            while (BackDispatcher.count > 0 && BackDispatcher.dispatch()) {}
            wait(300)
        }

        function test_empty_page_shows_the_empty_status() {
            tryCompare(findByName(page, "emptyProfiles"), "visible", true)
            compare(findByName(page, "profilesScroller").visible, false)
            verify(findByName(page, "addProfileButton"))
            compare(findByName(page, "syncAllButton").visible, false)
            compare(findByName(page, "sortButton").visible, false)
        }

        function test_cards_follow_the_profiles() {
            probe.putProfile(11, "Work", "https://127.0.0.1/sub")
            probe.putProfile(12, "  ", "")
            tryVerify(() => card(11) !== null && card(12) !== null)
            compare(findByName(page, "emptyProfiles").visible, false)
            compare(findByName(page, "syncAllButton").visible, true)
            compare(findByName(page, "sortButton").visible, true)
            compare(labelOf(11), "Work")
            compare(labelOf(12), "12") // a blank label shows the id

            probe.putProfile(11, "Office", "https://127.0.0.1/sub")
            tryCompare(findByName(card(11), "cardLabel"), "text", "Office")

            probe.deleteProfile(12)
            tryVerify(() => card(12) === null)
            verify(card(11) !== null)
        }

        function test_tapping_a_card_makes_it_current() {
            probe.putProfile(21, "A", "")
            probe.putProfile(22, "B", "")
            tryVerify(() => card(21) !== null && card(22) !== null)
            tryVerify(() => card(22).x > 0 || card(22).y > 0) // laid out after the first
            mouseClick(card(22))
            tryVerify(() => probe.currentId() === "22")
            tryCompare(card(22), "isSelected", true)
            compare(card(21).isSelected, false)
        }

        // max(1, floor(content width / 280)) columns, 14 apart, 16 from the edges.
        function test_columns_follow_the_view_width_data() {
            return [
                { tag: "1280", width: 1280, columns: 4 },
                { tag: "840", width: 840, columns: 3 },
                { tag: "400", width: 400, columns: 1 },
            ]
        }
        function test_columns_follow_the_view_width(data) {
            for (let i = 1; i <= 5; ++i)
                probe.putProfile(30 + i, "P" + i, "")
            tryVerify(() => card(35) !== null)
            probe.setViewSize(data.width, 800)
            const grid = findByName(page, "profilesGrid")
            tryCompare(grid, "columns", data.columns)
            const cellWidth = (root.width - 32 - (data.columns - 1) * 14) / data.columns
            tryVerify(() => Math.abs(card(31).width - cellWidth) < 0.5)
        }

        function test_card_menu_entries_depend_on_the_profile_kind() {
            probe.putProfile(41, "Sub", "https://127.0.0.1/a")
            probe.putProfile(42, "Local", "")
            tryVerify(() => card(41) !== null && card(42) !== null)
            compare(menuLabels(41), ["Edit", "Preview", "Sync", "More", "Delete"])
            compare(menuLabels(42), ["Edit", "Preview", "More", "Delete"])
            compare(subLabels(41), ["Override", "Copy link", "Export file"])
            compare(subLabels(42), ["Override", "Export file"])
        }

        function test_copy_link_puts_the_url_on_the_clipboard() {
            probe.putProfile(52, "Sub", "https://127.0.0.1/copy-me")
            tryVerify(() => card(52) !== null)
            chooseMenu(52, "More")
            let entry = null
            tryVerify(() => { entry = inOverlay("popupEntry_Copy link"); return entry !== null && entry.visible })
            wait(300)
            mouseClick(entry)
            tryVerify(() => probe.clipboard() === "https://127.0.0.1/copy-me")
            tryVerify(() => probe.notifiers().indexOf("Copy success") >= 0)
        }


        // ---- the card menu's actions and the reorder sheet

        function test_sync_from_the_card_menu_data() {
            return [
                { tag: "downloaded", path: "/other", ok: true },
                { tag: "server error", path: "/broken", ok: false },
            ]
        }
        function test_sync_from_the_card_menu(data) {
            probe.putProfile(71, "Sub", probe.serverUrl(data.path))
            probe.writeFile(71, "proxies: [] # old\n")
            tryVerify(() => card(71) !== null)
            chooseMenu(71, "Sync")
            tryVerify(() => probe.requests() === 1, 5000)
            if (data.ok) {
                tryVerify(() => probe.fileText(71).endsWith("# other\n"), 5000)
                compare(probe.errorDialogs(), [])
            } else {
                tryVerify(() => probe.errorDialogs().length === 1, 5000)
                verify(probe.errorDialogs()[0].startsWith("tip: "), probe.errorDialogs()[0])
                compare(probe.fileText(71), "proxies: [] # old\n") // the old file is kept
            }
            compare(probe.label(71), "Sub")
            tryCompare(findByName(card(71), "cardMenuButton"), "visible", true) // the spinner has ended
        }

        // A no or a dismissed question keeps the profile and its file; a yes removes both.
        function test_delete_asks_first_data() {
            return [
                { tag: "dismissed", answer: undefined, kept: true },
                { tag: "no", answer: false, kept: true },
                { tag: "yes", answer: true, kept: false },
            ]
        }
        function test_delete_asks_first(data) {
            probe.putProfile(81, "Doomed", "")
            probe.writeFile(81, "proxies: []\n")
            probe.putProfile(82, "Other", "")
            tryVerify(() => card(81) !== null)
            if (data.answer !== undefined)
                probe.answerNext(data.answer)
            chooseMenu(81, "Delete")
            tryVerify(() => probe.messages().length === 1)
            compare(probe.messages()[0], "Are you sure you want to delete the current Profile?")
            if (data.kept) {
                wait(100)
                compare(probe.ids().sort(), ["81", "82"])
                verify(card(81) !== null)
                compare(probe.fileText(81), "proxies: []\n")
            } else {
                tryVerify(() => card(81) === null)
                // The menu the card opened closes with the card: it no longer covers the page.
                tryVerify(() => inOverlay("popupBarrier") === null)
                compare(probe.ids(), ["82"])
                compare(probe.fileText(81), "<none>")
            }
        }

        // The sheet works on its own copy: Ctrl+Down moves the focused row, the
        // check (or Enter) stores the order, Escape drops it.
        function test_reorder_sheet_data() {
            return [
                { tag: "saved", save: true },
                { tag: "dropped", save: false },
            ]
        }
        function test_reorder_sheet(data) {
            probe.putProfile(61, "First", "")
            probe.putProfile(62, "Second", "")
            probe.putProfile(63, "  ", "")
            tryVerify(() => card(63) !== null)
            wait(300) // the store's list has settled
            const before = probe.ids()
            mouseClick(findByName(page, "sortButton"))
            let sheet = null
            tryVerify(() => { sheet = inOverlay("reorderSheet"); return sheet !== null && sheet.visible })
            wait(300)
            compare(sheet.ids(), before)
            compare(findByName(sheet, "reorderRow_63").title, "63") // a blank label shows the id
            const list = findByName(sheet, "reorderList")
            list.currentIndex = 0
            list.forceActiveFocus()
            keyClick(Qt.Key_Down, Qt.ControlModifier)
            keyClick(Qt.Key_Down, Qt.ControlModifier)
            const moved = [before[1], before[2], before[0]]
            compare(sheet.ids(), moved)
            compare(probe.ids(), before) // nothing stored yet
            keyClick(data.save ? Qt.Key_Return : Qt.Key_Escape)
            tryVerify(() => inOverlay("reorderSheet") === null)
            data.order = data.save ? moved : before
            tryVerify(() => JSON.stringify(probe.ids()) === JSON.stringify(data.order))
            wait(100)
            compare(probe.ids(), data.order)
        }
    }
}
