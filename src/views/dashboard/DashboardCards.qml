import QtQuick
import Quorvel.Widgets
import Quorvel.Enums
import Quorvel.L10n
import Quorvel.Views.Dashboard

// The chosen status cards in two columns, each as many grid rows high as it states.
StaggeredGrid {
    id: grid
    property ColorScheme scheme: Theme.scheme
    objectName: "dashboardCards"
    crossAxisCount: 2
    mainAxisSpacing: Theme.mAp(14)
    crossAxisSpacing: Theme.mAp(14)

    DashboardCardsState { id: cardsState }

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
    Component {
        id: tunCard
        SwitchCard {
            objectName: "card_tunButton"
            scheme: grid.scheme
            label: L10n.tr("tun")
            iconName: Icons.viewList
            switchedOn: cardsState.tun
            onToggledTo: on => cardsState.setTun(on)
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
        }
    }
}
