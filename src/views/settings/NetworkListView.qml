import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets
import Quorvel.Enums

// The network settings: the system proxy with its bypass list, and TUN with its stack.
// Every row stays enabled whatever the others hold; the bypass row's subtitle says when
// its list matters.
Flickable {
    id: list
    function tr(key) {
        return (DialogTexts.revision, DialogTexts.tr(key))
    }
    function nameOf(map, index) {
        return Object.keys(map).find(k => map[k] === index) ?? ""
    }

    objectName: "networkListView"
    contentHeight: sections.implicitHeight
    clip: true
    CommonScrollBar.vertical: CommonScrollBar {}
    FocusFollower { flickable: list }

    ColumnLayout {
        id: sections
        width: list.width
        spacing: 0

        SettingsSection {
            Layout.fillWidth: true
            title: list.tr("system")
            isFirst: true
            SettingItem {
                width: parent.width; provider: "networkSettingProvider"; field: "systemProxy"
                kind: "switch"; title: list.tr("systemProxy"); subtitle: list.tr("systemProxyDesc")
            }
            SettingItem {
                width: parent.width; provider: "networkSettingProvider"; field: "bypassDomain"
                kind: "open"; title: list.tr("bypassDomain"); subtitle: list.tr("bypassDomainDesc")
                page: bypassPage
                pageProps: ({ title: list.tr("bypassDomain"), items: (value ?? []).slice() })
                toStored: items => items.slice()
            }
        }
        SettingsSection {
            Layout.fillWidth: true
            title: list.tr("options")
            SettingItem {
                width: parent.width; provider: "patchClashConfigProvider"; nested: "tun"; field: "enable"
                objectName: "tunEnable"
                kind: "switch"; title: list.tr("tun"); subtitle: list.tr("tunDesc")
            }
            SettingItem {
                width: parent.width; provider: "patchClashConfigProvider"; nested: "tun"; field: "stack"
                objectName: "tunStack"
                kind: "options"; title: list.tr("stackMode"); subtitle: list.nameOf(Enums.TunStack, value)
                options: ["gvisor", "system", "mixed"].map(n => Enums.TunStack[n])
                textBuilder: v => list.nameOf(Enums.TunStack, v)
            }
        }
    }

    Component { id: bypassPage; ListInputPage {} }
}
