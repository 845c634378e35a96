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
        // A guarded route (the edit view with new file bytes) answers Back with a question
        // and closes later, so each Back gets time to finish; a loop that never let the
        // event loop turn would press Back forever.
        function cleanup() {
            for (let i = 0; i < 20 && BackDispatcher.count > 0; ++i) {
                BackDispatcher.dispatch()
                wait(50)
            }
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

        // Each way in ends the same: the sheet's routes closed, the proxies page shown,
        // the new profile stored, and made current only when none was.
        function addedProfile(before) {
            let fresh = ""
            tryVerify(() => {
                fresh = probe.ids().find(id => before.indexOf(id) < 0) || ""
                return fresh !== ""
            }, 5000)
            verify(probe.pops() > 0)
            verify(probe.onProxiesPage())
            return fresh
        }
        function startWith(current) {
            if (current) {
                probe.putProfile(5, "Old", "")
                probe.writeFile(5, "proxies: [] # old\n")
                probe.setCurrent(5)
            }
            return probe.ids()
        }

        function test_add_from_url_data() {
            return [
                { tag: "first profile", current: false },
                { tag: "beside a current one", current: true },
            ]
        }
        function test_add_from_url(data) {
            const before = startWith(data.current)
            const dialog = openUrlDialog()
            findByName(dialog, "inputField").input.forceActiveFocus()
            typeText(probe.serverUrl("/good"))
            keyClick(Qt.Key_Return)
            const id = addedProfile(before)
            compare(probe.url(id), probe.serverUrl("/good"))
            compare(probe.fileText(id), "proxies:\n  - {name: hk, type: ss}\nproxy-groups: []\n")
            compare(probe.currentId(), data.current ? "5" : id)
            tryVerify(() => card(id) !== null)
            // 1 GiB up, 1 GiB down of 10 GiB, no expiry, from the download's header.
            tryCompare(findByName(card(id), "usageText"), "text", "2GB / 10GB · Long term effective")
            compare(findByName(card(id), "usageBar").visible, true)
            compare(probe.errorDialogs(), [])
        }

        // Nothing is stored and the profile that was there stays current with its file.
        function test_a_failed_add_from_url_keeps_the_old_profile_data() {
            return [
                { tag: "server error", path: "/broken", error: "" },
                { tag: "not a profile", path: "/invalid", error: "not a profile" },
            ]
        }
        function test_a_failed_add_from_url_keeps_the_old_profile(data) {
            const before = startWith(true)
            const dialog = openUrlDialog()
            findByName(dialog, "inputField").input.forceActiveFocus()
            typeText(probe.serverUrl(data.path))
            keyClick(Qt.Key_Return)
            tryVerify(() => probe.errorDialogs().length === 1, 5000)
            const shown = probe.errorDialogs()[0]
            verify(shown.startsWith("Add Profile: "), shown)
            verify(shown.length > "Add Profile: ".length, shown)
            if (data.error !== "")
                verify(shown.indexOf(data.error) >= 0, shown)
            compare(probe.requests(), 1)
            compare(probe.ids(), before)
            compare(probe.currentId(), "5")
            compare(probe.fileText(5), "proxies: [] # old\n")
        }

        // The file's name labels the profile; what the core check refuses is not stored.
        function test_add_from_file_data() {
            return [
                { tag: "a profile", name: "office.yaml", content: "proxies: []\n", error: "" },
                { tag: "not a profile", name: "notes.txt", content: "just text", error: "not a profile" },
            ]
        }
        function test_add_from_file(data) {
            const before = startWith(false)
            probe.pickFixture(data.name, data.content)
            mouseClick(findByName(openAdd(), "addFromFile"))
            if (data.error !== "") {
                tryVerify(() => probe.errorDialogs().length === 1, 5000)
                verify(probe.errorDialogs()[0].indexOf(data.error) >= 0, probe.errorDialogs()[0])
                compare(probe.ids(), [])
                compare(probe.currentId(), "")
                return
            }
            const id = addedProfile(before)
            compare(probe.label(id), data.name)
            compare(probe.url(id), "")
            compare(probe.fileText(id), data.content)
            compare(probe.currentId(), id)
            compare(probe.requests(), 0)
        }

        // The picture goes through the client's QR decoder; only an address is downloaded.
        function test_add_from_qr_code_data() {
            return [
                { tag: "an address", text: "/other", stored: true },
                { tag: "plain text", text: "not an address", stored: false },
            ]
        }
        function test_add_from_qr_code(data) {
            const before = startWith(false)
            probe.pickQrImage(data.stored ? probe.serverUrl(data.text) : data.text)
            mouseClick(findByName(openAdd(), "addFromQrCode"))
            if (!data.stored) {
                tryVerify(() => probe.notifiers().indexOf("Please upload a valid QR code") >= 0, 5000)
                wait(100)
                compare(probe.requests(), 0)
                compare(probe.ids(), [])
                return
            }
            const id = addedProfile(before)
            compare(probe.url(id), probe.serverUrl("/other"))
            verify(probe.fileText(id).endsWith("# other\n"))
            compare(probe.requests(), 1)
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

        // What was typed stays when another field changes: a new name typed, then the
        // switch flipped, and Save stores both.
        function test_edit_keeps_typed_text_when_the_switch_flips() {
            probe.putProfile(94, "Sub", "https://127.0.0.1/sub")
            tryVerify(() => card(94) !== null)
            const view = openEdit(94)
            const name = findByName(view, "nameField")
            name.input.forceActiveFocus()
            keyClick(Qt.Key_A, Qt.ControlModifier)
            typeText("Typed")
            mouseClick(findByName(view, "autoUpdateRow"))
            tryCompare(findByName(view, "intervalField"), "visible", false)
            compare(name.text, "Typed")
            mouseClick(findByName(view, "saveProfileButton"))
            tryVerify(() => probe.label(94) === "Typed")
            compare(probe.autoUpdate(94), false)
            compare(probe.url(94), "https://127.0.0.1/sub")
        }

        // An uploaded file replaces the profile's file on Save; for a URL profile that
        // updates itself the view asks whether to stop that first.
        function test_upload_replaces_the_file_on_save_data() {
            return [
                { tag: "auto update off", answer: true, autoUpdate: false },
                { tag: "auto update kept", answer: false, autoUpdate: true },
            ]
        }
        function test_upload_replaces_the_file_on_save(data) {
            probe.putProfile(95, "Sub", "https://127.0.0.1/sub")
            probe.writeFile(95, "proxies: [] # old\n")
            tryVerify(() => card(95) !== null)
            const view = openEdit(95)
            tryCompare(findByName(view, "fileRow"), "visible", true)
            probe.pickFixture("new.yaml", "proxies: [] # new\n")
            mouseClick(findByName(view, "uploadFileChip"))
            tryVerify(() => findByName(view, "fileDesc").text.startsWith("18B  ·  "))
            compare(probe.fileText(95), "proxies: [] # old\n") // not before Save
            probe.answerNext(data.answer)
            mouseClick(findByName(view, "saveProfileButton"))
            tryVerify(() => probe.fileText(95) === "proxies: [] # new\n", 5000)
            compare(probe.messages(), ["The profile has been modified. Do you want to disable auto update?"])
            tryVerify(() => probe.autoUpdate(95) === data.autoUpdate)
            tryVerify(() => inOverlay("editProfileView") === null)
            compare(probe.requests(), 0)
        }

        function test_rejected_upload_stores_nothing_and_keeps_the_view() {
            probe.putProfile(96, "Local", "")
            probe.writeFile(96, "proxies: [] # old\n")
            tryVerify(() => card(96) !== null)
            const view = openEdit(96)
            tryCompare(findByName(view, "fileRow"), "visible", true)
            probe.pickFixture("bad.txt", "just text")
            mouseClick(findByName(view, "uploadFileChip"))
            tryVerify(() => findByName(view, "fileDesc").text.startsWith("9B  ·  "))
            findByName(view, "nameField").text = "Renamed"
            mouseClick(findByName(view, "saveProfileButton"))
            tryVerify(() => probe.errorDialogs().length + probe.notifiers().length > 0, 5000)
            wait(300)
            compare(probe.fileText(96), "proxies: [] # old\n")
            compare(probe.label(96), "Local")
            verify(inOverlay("editProfileView") !== null)
        }
    }
}
