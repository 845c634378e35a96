import QtQuick
import Quorvel.Widgets
import Quorvel.Enums
import Quorvel.L10n
import Quorvel.Views.Dashboard

// The chosen status cards, each as many grid rows high as it states, in as many columns
// as the width holds at the least card width (which grows with the text).
StaggeredGrid {
    id: grid
    property ColorScheme scheme: Theme.scheme
    objectName: "dashboardCards"
    // Theme.mAp() is a call, not a property: naming the text scale makes the gap follow
    // it. The count reads `gap`, not the grid's spacing, whose change signal it shares.
    readonly property real gap: (Theme.textScale, Theme.mAp(14))
    crossAxisCount: DashboardRules.cardColumns(width, Theme.textScale, gap)
    mainAxisSpacing: gap
    crossAxisSpacing: gap

    // As the page's: the cards' state and the memory card tell nothing while off screen.
    readonly property bool onScreen: visible && (!Window.window || (Window.window.visible
                                                                    && Window.window.visibility !== Window.Minimized))

    DashboardCardsState { id: cardsState; shown: grid.onScreen }

    // A switch card's press: its settings in a sheet.
    function openSheet(which) {
        return BaseNavigator.showSheet(grid, switchSheet, { props: { which: which } })
    }
    Component { id: switchSheet; SwitchCardSheet {} }

    Repeater {
        // Not a cell of the grid itself; its cards are.
        visible: false
        model: cardsState.cards
        delegate: Loader {
            id: slot
            required property var modelData
            sourceComponent: {
                switch (modelData.kind) {
                case Enums.DashboardWidget.networkSpeed: return speedCard
                case Enums.DashboardWidget.trafficUsage: return usageCard
                case Enums.DashboardWidget.outboundMode: return modeCard
                case Enums.DashboardWidget.outboundModeV2: return modeBarCard
                case Enums.DashboardWidget.networkDetection: return detectionCard
                case Enums.DashboardWidget.intranetIp: return intranetCard
                case Enums.DashboardWidget.memoryInfo: return memoryCard
                case Enums.DashboardWidget.tunButton: return tunCard
                case Enums.DashboardWidget.systemProxyButton: return systemProxyCard
                case Enums.DashboardWidget.vpnButton: return vpnCard
                }
                return null
            }
        }
    }

    Component { id: speedCard; SpeedCard { cards: cardsState; scheme: grid.scheme } }
    Component { id: usageCard; UsageCard { cards: cardsState; scheme: grid.scheme } }
    Component { id: modeCard; OutboundModeCard { cards: cardsState; scheme: grid.scheme } }
    Component { id: modeBarCard; OutboundModeBarCard { cards: cardsState; scheme: grid.scheme } }
    Component { id: detectionCard; DetectionCard { cards: cardsState; scheme: grid.scheme } }
    Component { id: intranetCard; IntranetCard { cards: cardsState; scheme: grid.scheme } }
    Component { id: memoryCard; MemoryCard { scheme: grid.scheme; shown: grid.onScreen } }
    Component {
        id: tunCard
        SwitchCard {
            objectName: "card_tunButton"
            scheme: grid.scheme
            label: L10n.tr("tun")
            iconName: Icons.viewList
            switchedOn: cardsState.tun
            onToggledTo: on => cardsState.setTun(on)
            onClicked: grid.openSheet("tun")
        }
    }
    Component {
        id: systemProxyCard
        SwitchCard {
            objectName: "card_systemProxyButton"
            scheme: grid.scheme
            label: L10n.tr("systemProxy")
            iconName: Icons.swapVert
            switchedOn: cardsState.systemProxy
            onToggledTo: on => cardsState.setSystemProxy(on)
            onClicked: grid.openSheet("systemProxy")
        }
    }
    Component {
        id: vpnCard
        SwitchCard {
            objectName: "card_vpnButton"
            scheme: grid.scheme
            label: "VPN"
            iconName: Icons.viewList
            switchedOn: cardsState.vpn
            onToggledTo: on => cardsState.setVpn(on)
            onClicked: grid.openSheet("vpn")
        }
    }
}
