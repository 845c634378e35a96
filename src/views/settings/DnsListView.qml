import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets
import Quorvel.Enums
import Quorvel.State as QS
import Quorvel.Views.Settings

// The DNS section of the core configuration, row by row, and the override switch. No row
// is ever hidden or disabled by another; each writes a copy of the section with only its
// own field replaced.
Flickable {
    id: list
    readonly property string clash: "patchClashConfigProvider"
    function tr(key) {
        return (DialogTexts.revision, DialogTexts.tr(key))
    }
    function nameOf(map, index) {
        return Object.keys(map).find(k => map[k] === index) ?? ""
    }
    function mapEntries(value) {
        return Object.keys(value ?? {}).map(k => ({ key: k, value: value[k] }))
    }

    objectName: "dnsListView"
    contentHeight: sections.implicitHeight
    clip: true
    CommonScrollBar.vertical: CommonScrollBar {}

    QS.ProviderWatch { id: overrideDns; provider: "overrideDnsProvider" }
    FocusFollower { flickable: list }

    ColumnLayout {
        id: sections
        width: list.width
        spacing: 0

        ListItem {
            objectName: "overrideDns"
            Layout.fillWidth: true
            kind: "switch"
            title: list.tr("overrideDns")
            subtitle: list.tr("overrideDnsDesc")
            checked: overrideDns.value === true
            onSwitched: v => overrideDns.assign(v)
        }
        SettingsSection {
            Layout.fillWidth: true
            title: list.tr("options")
            SettingItem { width: parent.width; provider: list.clash; nested: "dns"; field: "enable"
                          kind: "switch"; title: list.tr("status"); subtitle: list.tr("statusDesc") }
            SettingItem { width: parent.width; provider: list.clash; nested: "dns"; field: "listen"
                          kind: "input"; title: list.tr("listen"); subtitle: value ?? ""
                          validator: t => SettingsRules.required(t, title) }
            SettingItem { width: parent.width; provider: list.clash; nested: "dns"; field: "useHosts"
                          kind: "switch"; title: list.tr("useHosts") }
            SettingItem { width: parent.width; provider: list.clash; nested: "dns"; field: "useSystemHosts"
                          kind: "switch"; title: list.tr("useSystemHosts") }
            SettingItem { width: parent.width; provider: list.clash; nested: "dns"; field: "ipv6"
                          kind: "switch"; title: "IPv6" }
            SettingItem { width: parent.width; provider: list.clash; nested: "dns"; field: "respectRules"
                          kind: "switch"; title: list.tr("respectRules"); subtitle: list.tr("respectRulesDesc") }
            SettingItem { width: parent.width; provider: list.clash; nested: "dns"; field: "preferH3"
                          kind: "switch"; title: "PreferH3"; subtitle: list.tr("preferH3Desc") }
            SettingItem { width: parent.width; provider: list.clash; nested: "dns"; field: "enhancedMode"
                          kind: "options"; title: list.tr("dnsMode"); subtitle: list.nameOf(Enums.DnsMode, value)
                          options: ["normal", "fakeIp", "redirHost", "hosts"].map(n => Enums.DnsMode[n])
                          textBuilder: v => list.nameOf(Enums.DnsMode, v) }
            SettingItem { width: parent.width; provider: list.clash; nested: "dns"; field: "fakeIpRange"
                          kind: "input"; title: list.tr("fakeipRange"); subtitle: value ?? ""
                          validator: t => SettingsRules.required(t, title) }
            SettingItem { width: parent.width; provider: list.clash; nested: "dns"; field: "fakeIpFilter"
                          kind: "open"; title: list.tr("fakeipFilter"); page: listPage
                          pageProps: ({ title: title, items: (value ?? []).slice() }); toStored: items => items.slice() }
            SettingItem { width: parent.width; provider: list.clash; nested: "dns"; field: "defaultNameserver"
                          kind: "open"; title: list.tr("defaultNameserver"); subtitle: list.tr("defaultNameserverDesc"); page: listPage
                          pageProps: ({ title: title, items: (value ?? []).slice() }); toStored: items => items.slice() }
            SettingItem { width: parent.width; provider: list.clash; nested: "dns"; field: "nameserverPolicy"
                          kind: "open"; title: list.tr("nameserverPolicy"); subtitle: list.tr("nameserverPolicyDesc"); page: mapPage
                          pageProps: ({ title: title, entries: list.mapEntries(value) })
                          toStored: entries => Object.fromEntries(entries.map(e => [e.key, e.value])) }
            SettingItem { width: parent.width; provider: list.clash; nested: "dns"; field: "nameserver"
                          kind: "open"; title: list.tr("nameserver"); subtitle: list.tr("nameserverDesc"); page: listPage
                          pageProps: ({ title: title, items: (value ?? []).slice() }); toStored: items => items.slice() }
            SettingItem { width: parent.width; provider: list.clash; nested: "dns"; field: "fallback"
                          kind: "open"; title: list.tr("fallback"); subtitle: list.tr("fallbackDesc"); page: listPage
                          pageProps: ({ title: title, items: (value ?? []).slice() }); toStored: items => items.slice() }
            SettingItem { width: parent.width; provider: list.clash; nested: "dns"; field: "proxyServerNameserver"
                          kind: "open"; title: list.tr("proxyNameserver"); subtitle: list.tr("proxyNameserverDesc"); page: listPage
                          pageProps: ({ title: title, items: (value ?? []).slice() }); toStored: items => items.slice() }
        }
        SettingsSection {
            Layout.fillWidth: true
            title: list.tr("fallbackFilter")
            SettingItem { width: parent.width; provider: list.clash; nested: "dns.fallbackFilter"; field: "geoip"
                          kind: "switch"; title: "Geoip" }
            SettingItem { width: parent.width; provider: list.clash; nested: "dns.fallbackFilter"; field: "geoipCode"
                          kind: "input"; title: list.tr("geoipCode"); subtitle: value ?? ""
                          validator: t => SettingsRules.required(t, title) }
            SettingItem { width: parent.width; provider: list.clash; nested: "dns.fallbackFilter"; field: "geosite"
                          kind: "open"; title: "Geosite"; page: listPage
                          pageProps: ({ title: title, items: (value ?? []).slice() }); toStored: items => items.slice() }
            SettingItem { width: parent.width; provider: list.clash; nested: "dns.fallbackFilter"; field: "ipcidr"
                          kind: "open"; title: list.tr("ipcidr"); page: listPage
                          pageProps: ({ title: title, items: (value ?? []).slice() }); toStored: items => items.slice() }
            SettingItem { width: parent.width; provider: list.clash; nested: "dns.fallbackFilter"; field: "domain"
                          kind: "open"; title: list.tr("domain"); page: listPage
                          pageProps: ({ title: title, items: (value ?? []).slice() }); toStored: items => items.slice() }
        }
    }

    Component { id: listPage; ListInputPage {} }
    Component { id: mapPage; MapInputPage {} }
}
