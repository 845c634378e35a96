import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets
import Quorvel.Enums
import Quorvel.Views.Dashboard

// The connect page: mode switch, power button, location, connection time, speed, node
// and plan in one centred column of at most 430 px; the chosen status cards below it in
// a grid of their own, wider than the column, so they are not squeezed into it.
CommonScaffold {
    id: page
    property int pageLabel: Enums.PageLabel.dashboard
    objectName: "page_" + pageLabel
    title: "连接"
    color: Theme.pageBackground

    // On screen: shown among the home pages, in a window that is neither hidden nor
    // minimised. Off screen the states tell nothing, so a window in the tray does not lay
    // out and draw the page every second.
    readonly property bool onScreen: visible && (!Window.window || (Window.window.visible
                                                                    && Window.window.visibility !== Window.Minimized))

    DashboardState { id: dash; shown: page.onScreen }

    actions: [
        CoreStatusButton {
            coreStatus: dash.coreStatus
            scheme: page.scheme
            onClicked: dash.restartCore()
        }
    ]

    Flickable {
        id: flick
        objectName: "dashboardScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: cards.y + cards.height + 24
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: body
            objectName: "dashboardBody"
            x: Math.round((flick.width - width) / 2)
            y: 24
            width: Math.min(flick.width - 32, DashboardRules.maxBodyWidth)
            spacing: 16

            ModeSegment {
                Layout.alignment: Qt.AlignHCenter
                scheme: page.scheme
                globalShown: dash.globalShown
                onModeChosen: global => dash.changeMode(global ? Enums.Mode.global : Enums.Mode.rule)
            }
            PowerButton {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 8
                scheme: page.scheme
                connected: dash.connected
                statusText: dash.statusText
                onClicked: dash.toggleConnection()
            }
            LocationSummary {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 190
                scheme: page.scheme
                loading: dash.locationLoading
                hasLocation: dash.hasLocation
                locationText: dash.locationText
                onClicked: dash.retryLocation()
            }
            M3Text {
                objectName: "connectionTimer"
                Layout.alignment: Qt.AlignHCenter
                textStyle: "headlineSmall"
                fontWeight: Font.Bold
                color: page.scheme.onSurface
                text: dash.timerText
            }
            Row {
                objectName: "trafficRow"
                Layout.alignment: Qt.AlignHCenter
                spacing: 30
                TrafficPill {
                    objectName: "uploadPill"
                    scheme: page.scheme
                    iconName: Icons.arrowUpward
                    tint: DashboardRules.upload
                    text: dash.uploadText
                }
                TrafficPill {
                    objectName: "downloadPill"
                    scheme: page.scheme
                    iconName: Icons.arrowDownward
                    tint: DashboardRules.download
                    text: dash.downloadText
                }
            }
            NodeSummary {
                Layout.fillWidth: true
                scheme: page.scheme
                nodeText: dash.nodeText
                delayText: dash.delayText
                delayTone: dash.delayTone
                planActive: dash.planActive
                onClicked: dash.openNode()
            }
            PlanSummary {
                Layout.fillWidth: true
                scheme: page.scheme
                planName: dash.planName
                actionText: dash.planAction
                usageText: dash.usageText
                validText: dash.validText
                planStatus: dash.planStatus
                onClicked: dash.openPlan()
            }
        }
        DashboardCards {
            id: cards
            x: Math.round((flick.width - width) / 2)
            y: body.y + body.height + 24
            width: Math.min(flick.width - 32, DashboardRules.maxCardsWidth)
            scheme: page.scheme
        }
    }
}
