import QtQuick
import QtTest
import Quorvel.Widgets
import Quorvel.Views.Profiles

// The add-profile sheet against the loopback server and fixture picks, and the
// edit-profile view from a card's menu.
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
        name: "ProfilesSheets"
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
        function shown(name) {
            let item = null
            tryVerify(() => { item = inOverlay(name); return item !== null && item.visible && item.width > 0 }, 3000)
            wait(300) // the sheet's entry
            return item
        }
        function typeText(text) {
            for (const ch of text)
                keyClick(ch)
        }

        function init() {
            probe.clear()
            probe.setViewSize(1280, 800)
            nav = createTemporaryObject(navComponent, root)
            tryVerify(() => findByName(nav, "page_3") !== null)
            page = findByName(nav, "page_3")
        }
        function cleanup() {
            while (BackDispatcher.count > 0 && BackDispatcher.dispatch()) {}
            wait(300)
        }

        // ---- add

        function openAdd() {
            mouseClick(findByName(page, "addProfileButton"))
            return shown("addProfileView")
        }
        function openUrlDialog() {
            const view = openAdd()
            mouseClick(findByName(view, "addFromUrl"))
            return shown("importUrlDialog")
        }

        function test_add_sheet_lists_the_three_ways() {
            const view = openAdd()
            compare(findByName(view, "addFromQrCode").title, "QR code")
            compare(findByName(view, "addFromQrCode").subtitle, "Scan QR code to obtain profile")
            compare(findByName(view, "addFromFile").title, "File")
            compare(findByName(view, "addFromFile").subtitle, "Directly upload profile")
            compare(findByName(view, "addFromUrl").title, "URL")
            compare(findByName(view, "addFromUrl").subtitle, "Obtain profile through URL")
            verify(findByName(view, "addFromQrCode").y < findByName(view, "addFromFile").y)
            verify(findByName(view, "addFromFile").y < findByName(view, "addFromUrl").y)
        }

        function test_url_dialog_refuses_what_is_not_a_url_data() {
            return [
                { tag: "empty", text: "", error: "cannot be empty" },
                { tag: "spaces", text: "   ", error: "must be a url" },
                { tag: "file scheme", text: "file:///etc/hosts", error: "must be a url" },
                { tag: "no host", text: "http://", error: "must be a url" },
            ]
        }
        function test_url_dialog_refuses_what_is_not_a_url(data) {
            const dialog = openUrlDialog()
            const field = findByName(dialog, "inputField")
            field.input.forceActiveFocus()
            typeText(data.text)
            keyClick(Qt.Key_Return)
            tryCompare(field, "errorText", data.error)
            verify(inOverlay("importUrlDialog") !== null)
            compare(probe.requests(), 0)
        }

        // ---- edit

        function openEdit(id) {
            mouseClick(findByName(card(id), "cardMenuButton"))
            let entry = null
            tryVerify(() => { entry = inOverlay("popupEntry_Edit"); return entry !== null && entry.visible })
            wait(300)
            mouseClick(entry)
            return shown("editProfileView")
        }

        function test_edit_of_a_file_profile_shows_name_and_file_only() {
            probe.putProfile(91, "Local", "")
            probe.writeFile(91, "proxies: []\n")
            tryVerify(() => card(91) !== null)
            const view = openEdit(91)
            compare(findByName(view, "nameField").text, "Local")
            compare(findByName(view, "urlField").visible, false)
            compare(findByName(view, "autoUpdateRow").visible, false)
            compare(findByName(view, "intervalField").visible, false)
            tryCompare(findByName(view, "fileRow"), "visible", true)
            verify(findByName(view, "fileDesc").text.startsWith("12B  ·  "))
            findByName(view, "nameField").text = "Renamed"
            mouseClick(findByName(view, "saveProfileButton"))
            tryVerify(() => probe.label(91) === "Renamed")
            tryVerify(() => inOverlay("editProfileView") === null)
        }

        function test_edit_interval_is_checked_only_while_auto_update_is_on() {
            probe.putProfile(92, "Sub", "https://127.0.0.1/sub")
            tryVerify(() => card(92) !== null)
            const view = openEdit(92)
            const interval = findByName(view, "intervalField")
            compare(interval.text, "1440")
            for (const [text, error] of [["abc", "Please input a valid interval time format"],
                                         ["1.5", "Please input a valid interval time format"],
                                         ["0", "Please input a valid interval time format"],
                                         ["", "Please enter the auto update interval time"]]) {
                interval.text = text
                mouseClick(findByName(view, "saveProfileButton"))
                compare(interval.errorText, error, text)
            }
            compare(probe.intervalMinutes(92), 1440)
            interval.text = "60"
            mouseClick(findByName(view, "saveProfileButton"))
            tryVerify(() => probe.intervalMinutes(92) === 60)
            compare(probe.url(92), "https://127.0.0.1/sub")
            compare(probe.requests(), 0) // an unchanged address is not fetched
        }

        function test_edit_turning_auto_update_off_hides_the_interval() {
            probe.putProfile(93, "Sub", "https://127.0.0.1/sub")
            tryVerify(() => card(93) !== null)
            const view = openEdit(93)
            view.editor.autoUpdate = false
            tryCompare(findByName(view, "intervalField"), "visible", false)
            findByName(view, "intervalField").text = "abc" // hidden, so not checked
            mouseClick(findByName(view, "saveProfileButton"))
            tryVerify(() => !probe.autoUpdate(93))
            compare(probe.intervalMinutes(93), 1440) // the old interval is kept
        }

    }
}
