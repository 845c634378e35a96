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

        function test_listen_text_data() {
            return [
                { tag: "blanks kept as typed", text: "   ", stored: "   ", error: "" },
                { tag: "empty refused", text: "", stored: "0.0.0.0:1053", error: "Listen cannot be empty" },
            ]
        }
        function test_listen_text(data) {
            const row = findChild(page, "dns.listen")
            compare(row.subtitle, "0.0.0.0:1053")
            row.open()
            const d = shown("inputField")
            findChild(d, "inputField").text = data.text
            mouseClick(findChild(d, "submitButton"))
            if (data.error) {
                wait(50)
                verify(!d.result.settled)
                compare(findChild(d, "inputField").errorText, data.error)
            } else {
                tryVerify(() => d.result.settled)
            }
            tryVerify(() => clash.value.dns.listen === data.stored)
            compare(clash.value.dns.listen, data.stored)
            compare(clash.value.mixedPort, 7891)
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
            tryVerify(() => m.result.settled)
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
