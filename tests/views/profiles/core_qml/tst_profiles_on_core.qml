import QtQuick
import QtTest
import Quorvel.Widgets
import Quorvel.Views.Profiles

// The profiles page on the stand-in core: every step is taken on the page with keys and
// mouse, and what the core then runs is read from the core itself.
Item {
    id: root
    width: 1280
    height: 800

    // What the application's root does for the actions: every route above the first page
    // (pages, sheets and their dialogs) closes.
    function canPopRoute() { return BackDispatcher.count > 0 }
    function popUntilFirst() {
        for (let i = 0; i < 20 && BackDispatcher.count > 0; ++i) {
            if (!BackDispatcher.dispatch())
                break
        }
    }

    CommonNavigator {
        id: nav
        anchors.fill: parent
        initialItem: ProfilesView { pageLabel: 3 }
    }

    TestCase {
        name: "ProfilesOnTheCore"
        when: windowShown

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
        function inOverlay(name) { return findByName(root.Window.window.contentItem, name) }
        function card(id) { return findByName(page, "profileCard_" + id) }
        // Waits until the item is drawn at its full size and has stopped moving: the
        // entry of its route (a slide, a scale from nothing) has ended.
        function settled(item) {
            let last = ""
            tryVerify(() => {
                const a = item.mapToItem(null, 0, 0)
                const b = item.mapToItem(null, item.width, item.height)
                const now = [a.x, a.y, b.x, b.y].join(",")
                const same = now === last
                last = now
                return same && item.width > 0 && Math.abs(b.x - a.x - item.width) < 0.5
                    && Math.abs(b.y - a.y - item.height) < 0.5
            })
        }
        // The named content of a route, once on screen with its entry ended.
        function shown(name) {
            let item = null
            tryVerify(() => { item = inOverlay(name); return item !== null && item.visible && item.width > 0 }, 3000)
            settled(item)
            return item
        }
        function typeText(text) {
            for (const ch of text)
                keyClick(ch)
        }
        function replaceText(field, text) {
            field.input.forceActiveFocus()
            keyClick(Qt.Key_A, Qt.ControlModifier)
            keyClick(Qt.Key_Delete)
            typeText(text)
            compare(field.text, text)
        }
        function chooseMenu(id, label) {
            mouseClick(findByName(card(id), "cardMenuButton"))
            let entry = null
            tryVerify(() => { entry = inOverlay("popupEntry_" + label); return entry !== null && entry.visible })
            settled(entry)
            mouseClick(entry)
        }
        // What the core reports, read until it names `groups` (joined by commas).
        function coreRuns(groups) {
            tryVerify(() => probe.coreGroups() === groups, 20000, "the core runs " + probe.coreGroups())
        }
        function addByUrl(path) {
            const before = probe.ids()
            mouseClick(findByName(page, "addProfileButton"))
            const sheet = shown("addProfileView")
            mouseClick(findByName(sheet, "addFromUrl"))
            const dialog = shown("importUrlDialog")
            findByName(dialog, "inputField").input.forceActiveFocus()
            typeText(probe.serverUrl(path))
            keyClick(Qt.Key_Return)
            tryVerify(() => probe.ids().length === before.length + 1, 20000)
            // The action closed the dialog and the sheet.
            tryVerify(() => inOverlay("addProfileView") === null)
            const id = probe.idOf(probe.serverUrl(path))
            verify(id !== "")
            tryVerify(() => card(id) !== null)
            return id
        }

        function initTestCase() {
            compare(probe.start(), "")
            probe.setWindowRoot(root)
            probe.setViewSize(1280, 800)
            probe.serve("/alpha", "Alpha")
            probe.serve("/beta", "Beta")
            probe.serve("/moved", "Moved")
            tryVerify(() => findByName(nav, "page_3") !== null)
            page = findByName(nav, "page_3")
        }

        function test_what_the_page_does_is_what_the_core_runs() {
            tryCompare(findByName(page, "emptyProfiles"), "visible", true)

            // Added through the sheet's URL dialog: the first profile becomes current and runs.
            const alpha = addByUrl("/alpha")
            compare(probe.currentId(), alpha)
            tryCompare(card(alpha), "isSelected", true)
            coreRuns("Alpha")

            // A second one stays aside until its card is clicked.
            const beta = addByUrl("/beta")
            compare(probe.currentId(), alpha)
            tryVerify(() => card(beta).x > card(alpha).x) // laid out after the first
            mouseClick(card(beta))
            tryVerify(() => probe.currentId() === beta)
            tryCompare(card(beta), "isSelected", true)
            coreRuns("Beta")
            mouseClick(card(alpha))
            tryVerify(() => probe.currentId() === alpha)
            coreRuns("Alpha")

            // Edited in its sheet: label, address and interval, Enter in the last field saves;
            // the new address's content is downloaded and runs.
            chooseMenu(alpha, "Edit")
            const edit = shown("editProfileView")
            replaceText(findByName(edit, "nameField"), "Work")
            replaceText(findByName(edit, "urlField"), probe.serverUrl("/moved"))
            replaceText(findByName(edit, "intervalField"), "90")
            keyClick(Qt.Key_Return)
            tryVerify(() => inOverlay("editProfileView") === null)
            tryVerify(() => probe.url(alpha) === probe.serverUrl("/moved"), 5000,
                      probe.url(alpha) + " " + probe.label(alpha) + " " + probe.intervalMinutes(alpha) + " " + probe.notifiers() + " " + probe.errorDialogs())
            compare(probe.label(alpha), "Work")
            compare(probe.intervalMinutes(alpha), 90)
            tryCompare(findByName(card(alpha), "cardLabel"), "text", "Work")
            coreRuns("Moved")

            // Updated from its card's menu: the server's new content reaches the core.
            probe.serve("/moved", "Fresh")
            chooseMenu(alpha, "Sync")
            coreRuns("Fresh")
            tryCompare(findByName(card(alpha), "cardMenuButton"), "visible", true) // the spinner has ended
            compare(probe.errorDialogs(), [])

            // Reordered in the sort sheet with Ctrl+Down and saved with Enter: the cards and
            // the stored list follow, the core keeps its profile.
            mouseClick(findByName(page, "sortButton"))
            const sheet = shown("reorderSheet")
            const list = findByName(sheet, "reorderList")
            list.currentIndex = 0
            list.forceActiveFocus()
            keyClick(Qt.Key_Down, Qt.ControlModifier)
            compare(sheet.ids(), [beta, alpha])
            keyClick(Qt.Key_Return)
            tryVerify(() => inOverlay("reorderSheet") === null)
            tryVerify(() => probe.ids().join(",") === [beta, alpha].join(","))
            tryVerify(() => card(beta).x < card(alpha).x)
            compare(probe.currentId(), alpha)
            coreRuns("Fresh")

            // The current profile deleted from its menu (the question answered yes): the
            // first remaining one becomes current and runs.
            probe.answerNext(true)
            chooseMenu(alpha, "Delete")
            tryVerify(() => card(alpha) === null)
            compare(probe.ids(), [beta])
            tryVerify(() => probe.currentId() === beta)
            tryCompare(card(beta), "isSelected", true)
            coreRuns("Beta")

            // The last one deleted: no profile is current and the page is empty again.
            probe.answerNext(true)
            chooseMenu(beta, "Delete")
            tryVerify(() => card(beta) === null)
            compare(probe.ids(), [])
            tryVerify(() => probe.currentId() === "")
            tryCompare(findByName(page, "emptyProfiles"), "visible", true)
            compare(findByName(page, "sortButton").visible, false)
            compare(probe.errorDialogs(), [])
        }
    }
}
