import QtQuick
import Quorvel.Widgets
import Quorvel.Enums
import Quorvel.Views.Settings

// "Basic configuration": the general settings of the proxy core, one settings row each.
// Rows are always shown and enabled; each watches only its own field.
BaseScaffold {
    id: page
    readonly property string clash: "patchClashConfigProvider"
    // Enumerations cross as indices; the rows show and choose them by name.
    function nameOf(map, index) {
        return Object.keys(map).find(k => map[k] === index) ?? ""
    }
    function tr(key) {
        return (DialogTexts.revision, DialogTexts.tr(key))
    }

    objectName: "configView"
    title: tr("basicConfig")
    scrollTarget: list

    Flickable {
        id: list
        anchors.fill: parent
        contentHeight: rows.implicitHeight
        clip: true
        CommonScrollBar.vertical: CommonScrollBar {}
        FocusFollower { flickable: list }

        Column {
            id: rows
            width: list.width

            SettingItem {
                width: rows.width; provider: page.clash; field: "logLevel"; iconName: "info"
                kind: "options"; title: page.tr("logLevel"); subtitle: page.nameOf(Enums.LogLevel, value)
                options: ["debug", "info", "warning", "error", "silent"].map(n => Enums.LogLevel[n])
                textBuilder: v => page.nameOf(Enums.LogLevel, v)
            }
            SettingItem {
                width: rows.width; provider: page.clash; field: "keepAliveInterval"; iconName: "timer"
                kind: "input"; title: page.tr("keepAliveIntervalDesc")
                subtitle: value === undefined ? "" : value + " " + page.tr("seconds")
                suffixText: page.tr("seconds"); resetValue: String(SettingsRules.defaultKeepAliveInterval)
                validator: t => SettingsRules.keepAliveInterval(t)
                toStored: t => SettingsRules.integer(t)
            }
            SettingItem {
                width: rows.width; provider: "appSettingProvider"; field: "testUrl"; iconName: "speed"
                kind: "input"; title: page.tr("testUrl"); subtitle: value ?? ""
                resetValue: SettingsRules.defaultTestUrl
                validator: t => SettingsRules.testUrl(t)
            }
            SettingItem {
                id: portItem
                width: rows.width; provider: page.clash; field: "mixedPort"; iconName: "tune"
                objectName: "portItem"; kind: "plain"; title: page.tr("port"); subtitle: String(value ?? "")
                onTapped: BaseNavigator.showDialog(portItem, portDialog, {})
            }
            SettingItem {
                width: rows.width; provider: page.clash; field: "hosts"; iconName: "viewList"
                kind: "open"; title: "Hosts"; subtitle: page.tr("hostsDesc")
                page: hostsPage
                pageProps: ({ title: "Hosts", entries: Object.keys(value ?? {}).map(k => ({ key: k, value: value[k] })) })
                toStored: entries => Object.fromEntries(entries.map(e => [e.key, e.value]))
            }
            SettingItem {
                width: rows.width; provider: page.clash; field: "ipv6"; iconName: "globe"
                kind: "switch"; title: "IPv6"; subtitle: page.tr("ipv6Desc")
            }
            SettingItem {
                width: rows.width; provider: page.clash; field: "allowLan"; iconName: "hub"
                kind: "switch"; title: page.tr("allowLan"); subtitle: page.tr("allowLanDesc")
            }
            SettingItem {
                width: rows.width; provider: page.clash; field: "unifiedDelay"; iconName: "swapHoriz"
                kind: "switch"; title: page.tr("unifiedDelay"); subtitle: page.tr("unifiedDelayDesc")
            }
            SettingItem {
                width: rows.width; provider: "networkSettingProvider"; field: "appendSystemDns"; iconName: "dns"
                kind: "switch"; title: page.tr("appendSystemDns"); subtitle: page.tr("appendSystemDnsTip")
            }
            SettingItem {
                width: rows.width; provider: page.clash; field: "findProcessMode"; iconName: "search"
                kind: "switch"; title: page.tr("findProcessMode"); subtitle: page.tr("findProcessModeDesc")
                toShown: v => v === Enums.FindProcessMode.always
                toStored: on => on ? Enums.FindProcessMode.always : Enums.FindProcessMode.off
            }
            SettingItem {
                width: rows.width; provider: page.clash; field: "tcpConcurrent"; iconName: "swapVert"
                kind: "switch"; title: page.tr("tcpConcurrent"); subtitle: page.tr("tcpConcurrentDesc")
            }
            SettingItem {
                width: rows.width; provider: page.clash; field: "geodataLoader"; iconName: "memory"
                kind: "switch"; title: page.tr("geodataLoader"); subtitle: page.tr("geodataLoaderDesc")
                toShown: v => v === Enums.GeodataLoader.memconservative
                toStored: on => on ? Enums.GeodataLoader.memconservative : Enums.GeodataLoader.standard
            }
            SettingItem {
                width: rows.width; provider: page.clash; field: "externalController"; iconName: "code"
                kind: "switch"; title: page.tr("externalController"); subtitle: page.tr("externalControllerDesc")
                toShown: v => v === Enums.ExternalControllerStatus.open
                toStored: on => on ? Enums.ExternalControllerStatus.open : Enums.ExternalControllerStatus.close
            }
        }
    }

    Component { id: portDialog; PortDialog {} }
    Component { id: hostsPage; MapInputPage {} }
}
