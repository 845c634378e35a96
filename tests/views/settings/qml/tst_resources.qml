import QtQuick
import QtTest
import Quorvel.Widgets
import Quorvel.Views.Settings
import Quorvel.State as QS

Item {
    id: root
    width: 1000
    height: 900

    QS.ProviderWatch { id: clash; provider: "patchClashConfigProvider" }
    Component { id: viewComponent; ResourcesView { anchors.fill: parent; homeDir: "/nonexistent-quorvel-home" } }

    TestCase {
        name: "ResourcesView"
        when: windowShown
        property var view: null
        readonly property var defaults: SettingsRules.defaultGeoUrls()

        // Offscreen, a frame is drawn only when something changed, and waitForRendering
        // would run to its time-out; asking for a frame first ends the wait on the next
        // one, with every item polished and laid out.
        function waitForFrame(item) {
            item.Window.window.update()
            waitForRendering(item)
        }

        function init() {
            clash.patch({ geoXUrl: Object.assign({}, defaults) })
            view = createTemporaryObject(viewComponent, root)
            verify(view)
            waitForFrame(view)
        }
        function cleanup() {
            while (BackDispatcher.count > 0 && BackDispatcher.dispatch()) {}
            tryVerify(() => findChild(root.parent, "inputField") === null, 1000)
            tryVerify(() => findChild(root.parent, "messageText") === null, 1000)
        }
        function shown(name) {
            let d = null
            tryVerify(() => { d = findChild(root.parent, name); return d && d.visible })
            let dialog = d
            while (dialog && dialog.shown === undefined)
                dialog = dialog.parent
            tryVerify(() => dialog && dialog.shown)
            return dialog
        }

        function test_rows_in_order() {
            const keys = ["geoip", "geosite", "mmdb", "asn"]
            const labels = ["GEOIP", "GEOSITE", "MMDB", "ASN"]
            const files = ["GEOIP.dat", "GEOSITE.dat", "GEOIP.metadb", "ASN.mmdb"]
            let lastY = -1
            keys.forEach((k, i) => {
                const row = findChild(view, "geo_" + k)
                verify(row, k)
                compare(findChild(row, "geoTitle").text, labels[i])
                compare(row.geo.fileName, files[i])
                compare(findChild(row, "geoUrl").text, defaults[k])
                // No local copy: the file line stays blank but keeps its height.
                compare(findChild(row, "geoFileInfo").text, "")
                verify(findChild(row, "geoFileInfo").height > 0)
                verify(findChild(row, "syncChip").visible)
                verify(!findChild(row, "syncRing").visible)
                const y = row.mapToItem(view, 0, 0).y
                verify(y > lastY, k)
                lastY = y
            })
        }

        function test_url_edit_data() {
            return [
                { tag: "unchanged", text: null, stored: "default", message: null },
                { tag: "blanks", text: "   ", stored: "default", message: "Invalid url" },
                { tag: "no host", text: "https://", stored: "default", message: "Invalid url" },
                { tag: "ftp with host", text: "ftp://files.example.com/geosite.dat", stored: "ftp://files.example.com/geosite.dat", message: null },
                { tag: "https", text: "https://example.com/g.dat", stored: "https://example.com/g.dat", message: null },
            ]
        }
        function test_url_edit(data) {
            const row = findChild(view, "geo_geosite")
            mouseClick(findChild(row, "editChip"))
            const d = shown("inputField")
            // The address equals the default, so the dialog offers no reset.
            compare(findChild(d, "resetButton"), null)
            if (data.text !== null)
                findChild(d, "inputField").text = data.text
            mouseClick(findChild(d, "submitButton"))
            // Settled, or already gone: a closing dialog settles first and is destroyed after
            // its closing animation, which a loaded machine can finish before the first check.
            tryVerify(() => !d.result || d.result.settled)
            if (data.message) {
                const m = shown("messageText")
                compare(findChild(m, "messageText").text, data.message)
                compare(m.title, "GEOSITE")
            } else {
                wait(50)
                compare(findChild(root.parent, "messageText"), null)
            }
            compare(clash.value.geoXUrl.geosite, data.stored === "default" ? defaults.geosite : data.stored)
            for (const k of ["geoip", "mmdb", "asn"])
                compare(clash.value.geoXUrl[k], defaults[k])
        }

        function test_reset_stores_the_default() {
            clash.patch({ geoXUrl: Object.assign({}, defaults, { mmdb: "https://example.com/old.metadb" }) })
            const row = findChild(view, "geo_mmdb")
            compare(findChild(row, "geoUrl").text, "https://example.com/old.metadb")
            mouseClick(findChild(row, "editChip"))
            const d = shown("inputField")
            findChild(d, "inputField").text = "typed but not kept"
            mouseClick(findChild(d, "resetButton"))
            // The value is a new object after every write: poll the current one.
            tryVerify(() => clash.value.geoXUrl.mmdb === defaults.mmdb)
        }

        // ---------------------------------------------------------------- keyboard
        // "<row>/<chip>" of the control that holds the keyboard's focus.
        function focusedChip() {
            let chip = ""
            for (let it = root.Window.window.activeFocusItem; it; it = it.parent) {
                if (it.objectName === "editChip" || it.objectName === "syncChip")
                    chip = it.objectName
                else if (it.objectName.startsWith("geo_") && chip.length > 0)
                    return it.objectName + "/" + chip
            }
            return ""
        }
        function test_keyboard_walks_the_chips_in_reading_order() {
            const expected = []
            for (const k of ["geoip", "geosite", "mmdb", "asn"])
                expected.push("geo_" + k + "/editChip", "geo_" + k + "/syncChip")
            view.forceActiveFocus()
            const seen = []
            for (let i = 0; i < 2 * expected.length; ++i) {
                keyClick(Qt.Key_Tab)
                const name = focusedChip()
                if (name.length > 0 && seen.indexOf(name) < 0) {
                    seen.push(name)
                    const [rowName, chipName] = name.split("/")
                    verify(findChild(findChild(view, rowName), chipName).visualFocus, name)
                }
            }
            compare(seen, expected)
        }
        function test_keyboard_edit_dialog_data() {
            return [
                { tag: "enter submits", key: Qt.Key_Return, stored: "https://example.com/k.dat" },
                { tag: "escape dismisses", key: Qt.Key_Escape, stored: "default" },
            ]
        }
        function test_keyboard_edit_dialog(data) {
            view.forceActiveFocus()
            for (let i = 0; i < 12 && focusedChip() !== "geo_mmdb/editChip"; ++i)
                keyClick(Qt.Key_Tab)
            compare(focusedChip(), "geo_mmdb/editChip")
            keyClick(Qt.Key_Return)
            const d = shown("inputField")
            const field = findChild(d, "inputField")
            tryVerify(() => field.input.activeFocus)
            field.text = "https://example.com/k.dat"
            keyClick(data.key)
            tryVerify(() => !d.result || d.result.settled)
            wait(50)
            compare(clash.value.geoXUrl.mmdb, data.stored === "default" ? defaults.mmdb : data.stored)
        }

        function test_empty_field_is_not_submitted() {
            const row = findChild(view, "geo_asn")
            mouseClick(findChild(row, "editChip"))
            const d = shown("inputField")
            findChild(d, "inputField").text = ""
            mouseClick(findChild(d, "submitButton"))
            wait(50)
            verify(!d.result.settled)
            compare(findChild(d, "inputField").errorText, "ASN cannot be empty")
        }
    }
}
