import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets
import Quorvel.Enums
import Quorvel.L10n
import Quorvel.Views.Settings

// The settings behind a switch card, as one section of settings rows: TUN with its
// stack, the system proxy with its bypass list, or the VPN setting with its system
// proxy and the TUN stack (the two VPN rows live only here).
AdaptiveSheetScaffold {
    id: sheet
    // "tun", "systemProxy" or "vpn"; set by the sheet's opener after it is made.
    property string which
    objectName: "switchCardSheet_" + which
    title: which === "vpn" ? "VPN" : L10n.tr(which)

    function stackName(value) {
        return Object.keys(Enums.TunStack).find(k => Enums.TunStack[k] === value) ?? ""
    }

    Flickable {
        anchors.fill: parent
        // A bottom sheet is as high as its body wants.
        implicitHeight: contentHeight
        contentHeight: section.implicitHeight + 16
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        SettingsSection {
            id: section
            y: 8
            width: parent.width
            scheme: sheet.scheme
            // Always rows here. The section's own rule (shown while a row is shown) reads
            // the rows' effective visibility, which is false while the sheet is made
            // hidden, and would then keep the section hidden for good.
            visible: true
            SettingItem {
                width: parent.width; provider: "patchClashConfigProvider"; nested: "tun"; field: "enable"
                visible: sheet.which === "tun"
                kind: "switch"; title: L10n.tr("tun"); subtitle: L10n.tr("tunDesc")
            }
            SettingItem {
                width: parent.width; provider: "networkSettingProvider"; field: "systemProxy"
                visible: sheet.which === "systemProxy"
                kind: "switch"; title: L10n.tr("systemProxy"); subtitle: L10n.tr("systemProxyDesc")
            }
            SettingItem {
                width: parent.width; provider: "networkSettingProvider"; field: "bypassDomain"
                visible: sheet.which === "systemProxy"
                kind: "open"; title: L10n.tr("bypassDomain"); subtitle: L10n.tr("bypassDomainDesc")
                page: bypassPage
                pageProps: ({ title: L10n.tr("bypassDomain"), items: (value ?? []).slice() })
                toStored: items => items.slice()
            }
            SettingItem {
                width: parent.width; provider: "vpnSettingProvider"; field: "enable"
                objectName: "vpnEnable"
                visible: sheet.which === "vpn"
                kind: "switch"; title: "VPN"; subtitle: L10n.tr("vpnEnableDesc")
            }
            SettingItem {
                width: parent.width; provider: "vpnSettingProvider"; field: "systemProxy"
                objectName: "vpnSystemProxy"
                visible: sheet.which === "vpn"
                kind: "switch"; title: L10n.tr("systemProxy"); subtitle: L10n.tr("systemProxyDesc")
            }
            SettingItem {
                width: parent.width; provider: "patchClashConfigProvider"; nested: "tun"; field: "stack"
                visible: sheet.which !== "systemProxy"
                kind: "options"; title: L10n.tr("stackMode"); subtitle: sheet.stackName(value)
                options: ["gvisor", "system", "mixed"].map(n => Enums.TunStack[n])
                textBuilder: v => sheet.stackName(v)
            }
        }
    }

    Component { id: bypassPage; ListInputPage {} }
}
