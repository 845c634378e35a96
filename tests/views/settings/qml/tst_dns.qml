import QtQuick
import QtTest
import Quorvel.Widgets
import Quorvel.Views.Settings
import Quorvel.State as QS
import Quorvel.Enums

Item {
    id: root
    width: 1000
    height: 900

    QS.ProviderWatch { id: clash; provider: "patchClashConfigProvider" }
    QS.ProviderWatch { id: overrideDns; provider: "overrideDnsProvider" }
    Component { id: pageComponent; DnsView { anchors.fill: parent } }
    Component { id: advancedComponent; AdvancedConfigView { anchors.fill: parent } }
    Component {
        id: navComponent
        CommonNavigator {
            anchors.fill: parent
            initialItem: AdvancedConfigView {}
        }
    }

    TestCase {
        name: "DnsView"
        when: windowShown
        property var page: null
        readonly property var optionFields: ["enable", "listen", "useHosts", "useSystemHosts", "ipv6", "respectRules",
                                             "preferH3", "enhancedMode", "fakeIpRange", "fakeIpFilter", "defaultNameserver",
                                             "nameserverPolicy", "nameserver", "fallback", "proxyServerNameserver"]
        readonly property var filterFields: ["geoip", "geoipCode", "geosite", "ipcidr", "domain"]

        // Offscreen, a frame is drawn only when something changed, and waitForRendering
        // would run to its time-out; asking for a frame first ends the wait on the next
        // one, with every item polished and laid out.
        function waitForFrame(item) {
            item.Window.window.update()
            waitForRendering(item)
        }

        function init() {
            clash.patch({ mixedPort: 7891, dns: SettingsRules.defaultDns() })
            overrideDns.assign(true)
            page = createTemporaryObject(pageComponent, root)
            verify(page)
            waitForFrame(page)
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
        function rows() {
            return [findChild(page, "overrideDns")]
                .concat(optionFields.map(f => findChild(page, "dns." + f)))
                .concat(filterFields.map(f => findChild(page, "dns.fallbackFilter." + f)))
        }

        function test_all_rows_stay_shown_when_override_is_off() {
            mouseClick(findChild(page, "overrideDns"))
            tryCompare(overrideDns, "value", false)
            const all = rows()
            compare(all.length, 21)
            let lastY = -1
            for (const row of all) {
                verify(row)
                verify(row.visible && row.enabled, row.objectName)
                const y = row.mapToItem(page, 0, 0).y
                verify(y > lastY, row.objectName)
                lastY = y
            }
            compare(findChild(page, "dns.enhancedMode").subtitle, "fakeIp")
        }

        // The three text rows: blanks are text, an empty text or one that is not a single
        // line is refused under the field and nothing is written.
        function test_text_rows_data() {
            const listen = { row: "dns.listen", key: "listen", stored: "0.0.0.0:1053", title: "Listen" }
            const range = { row: "dns.fakeIpRange", key: "fakeIpRange", stored: "198.18.0.1/16", title: "Fakeip range" }
            const code = { row: "dns.fallbackFilter.geoipCode", key: "geoipCode", stored: "CN", title: "Geoip code" }
            const cases = []
            for (const r of [listen, range, code]) {
                cases.push(Object.assign({ tag: r.key + " blanks kept as typed", text: "   ", keeps: "   ", error: "" }, r))
                cases.push(Object.assign({ tag: r.key + " empty refused", text: "", keeps: r.stored,
                                           error: r.title + " cannot be empty" }, r))
                cases.push(Object.assign({ tag: r.key + " tab refused", text: r.stored + "\t", keeps: r.stored,
                                           error: r.title + " must be a single line" }, r))
                cases.push(Object.assign({ tag: r.key + " line break refused", text: "a\u2028b", keeps: r.stored,
                                           error: r.title + " must be a single line" }, r))
            }
            return cases
        }
        function test_text_rows(data) {
            const row = findChild(page, data.row)
            compare(row.subtitle, data.stored)
            const read = () => data.key === "geoipCode" ? clash.value.dns.fallbackFilter.geoipCode
                                                        : clash.value.dns[data.key]
            row.open()
            const d = shown("inputField")
            findChild(d, "inputField").text = data.text
            mouseClick(findChild(d, "submitButton"))
            if (data.error) {
                wait(50)
                verify(!d.result.settled)
                compare(findChild(d, "inputField").errorText, data.error)
            } else {
                // Settled, or already gone: a closing dialog settles first and is destroyed after
                // its closing animation, which a loaded machine can finish before the first check.
                tryVerify(() => !d.result || d.result.settled)
            }
            tryVerify(() => read() === data.keeps)
            compare(read(), data.keeps)
            compare(clash.value.mixedPort, 7891)
        }

        // ---------------------------------------------------------------- keyboard
        function focusedName(names) {
            for (let it = root.Window.window.activeFocusItem; it; it = it.parent) {
                if (names.indexOf(it.objectName) >= 0)
                    return it.objectName
            }
            return ""
        }
        function tabTo(names, name) {
            for (let i = 0; i < 3 * names.length && focusedName(names) !== name; ++i)
                keyClick(Qt.Key_Tab)
            compare(focusedName(names), name)
        }
        function test_keyboard_walks_the_dns_rows_in_reading_order() {
            const all = rows().map(r => r.objectName)
            const names = ["dnsResetButton"].concat(all)
            page.forceActiveFocus()
            const seen = []
            const list = findChild(page, "dnsListView")
            for (let i = 0; i < 2 * names.length; ++i) {
                keyClick(Qt.Key_Tab)
                const name = focusedName(names)
                if (name.length > 0 && seen.indexOf(name) < 0) {
                    seen.push(name)
                    const focused = root.Window.window.activeFocusItem
                    verify(focused.visualFocus, name)
                    if (name !== "dnsResetButton") {
                        // The list brings the focused control into view.
                        tryVerify(() => { const at = focused.mapToItem(list, 0, 0).y
                                          return at >= 0 && at + focused.height <= list.height + 1 }, 2000, name)
                    }
                }
            }
            compare(seen, names)
        }
        function test_keyboard_text_dialog_data() {
            return [
                { tag: "enter submits", key: Qt.Key_Return, stored: "127.0.0.1:53" },
                { tag: "escape dismisses", key: Qt.Key_Escape, stored: "0.0.0.0:1053" },
            ]
        }
        function test_keyboard_text_dialog(data) {
            const names = rows().map(r => r.objectName)
            page.forceActiveFocus()
            tabTo(names, "dns.listen")
            keyClick(Qt.Key_Enter)
            const d = shown("inputField")
            const field = findChild(d, "inputField")
            tryVerify(() => field.input.activeFocus)
            field.text = "127.0.0.1:53"
            keyClick(data.key)
            tryVerify(() => !d.result || d.result.settled)
            tryVerify(() => clash.value.dns.listen === data.stored)
            wait(50)
            compare(clash.value.dns.listen, data.stored)
        }
        function test_keyboard_enter_opens_and_escape_goes_back() {
            // Only the navigator's pages take part in the focus chain.
            page.visible = false
            const nav = createTemporaryObject(navComponent, root)
            const top = () => nav.busy ? null : nav.currentItem
            tryVerify(() => top() !== null && top().objectName === "advancedConfigView")
            const names = ["networkRow", "dnsRow", "addedRulesRow", "scriptsRow"]
            top().forceActiveFocus()
            const seen = []
            for (let i = 0; i < 2 * names.length; ++i) {
                keyClick(Qt.Key_Tab)
                const name = focusedName(names)
                if (name.length > 0 && seen.indexOf(name) < 0) {
                    seen.push(name)
                    verify(root.Window.window.activeFocusItem.visualFocus, name)
                }
            }
            compare(seen, names)
            for (const [row, pageName] of [["dnsRow", "dnsView"], ["networkRow", "networkPage"]]) {
                top().forceActiveFocus()
                tabTo(names, row)
                keyClick(Qt.Key_Return)
                tryVerify(() => top() !== null && top().objectName === pageName, 3000, pageName)
                keyClick(Qt.Key_Escape)
                tryVerify(() => top() !== null && top().objectName === "advancedConfigView", 3000, pageName)
            }
        }

        function test_dns_mode_redir_host() {
            const row = findChild(page, "dns.enhancedMode")
            row.changed(Enums.DnsMode.redirHost)
            tryCompare(clash.value.dns, "enhancedMode", Enums.DnsMode.redirHost)
            compare(row.subtitle, "redirHost")
        }

        function test_filter_domain_replaces_only_that_list() {
            const before = clash.value.dns
            findChild(page, "dns.fallbackFilter.domain").changed(["+.example.org"])
            tryCompare(clash.value.dns.fallbackFilter, "domain", ["+.example.org"])
            const after = clash.value.dns
            for (const f of ["geoip", "geoipCode", "geosite", "ipcidr"])
                compare(after.fallbackFilter[f], before.fallbackFilter[f], f)
            for (const f of optionFields)
                compare(after[f], before[f], f)
        }

        function test_reset_data() {
            return [ { tag: "cancel", confirm: false }, { tag: "confirm", confirm: true } ]
        }
        function test_reset(data) {
            overrideDns.assign(false)
            findChild(page, "dns.listen").changed("127.0.0.1:53")
            tryCompare(clash.value.dns, "listen", "127.0.0.1:53")
            mouseClick(findChild(page, "dnsResetButton"))
            const m = shown("messageText")
            compare(m.title, "Reset")
            mouseClick(findChild(m, data.confirm ? "confirmButton" : "cancelButton"))
            tryVerify(() => !m.result || m.result.settled)
            const want = data.confirm ? "0.0.0.0:1053" : "127.0.0.1:53"
            tryVerify(() => clash.value.dns.listen === want)
            wait(50)
            compare(clash.value.dns.listen, want)
            compare(overrideDns.value, false)
            compare(clash.value.mixedPort, 7891)
        }

        function test_advanced_rows() {
            const adv = createTemporaryObject(advancedComponent, root)
            waitForFrame(adv)
            const titles = [["networkRow", "Network"], ["dnsRow", "DNS"], ["addedRulesRow", "Added rules"], ["scriptsRow", "Script"]]
            let lastY = -1
            for (const [name, title] of titles) {
                const row = findChild(adv, name)
                verify(row, name)
                compare(row.title, title)
                verify(row.y > lastY)
                lastY = row.y
            }
        }
    }
}
