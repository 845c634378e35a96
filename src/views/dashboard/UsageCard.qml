import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets
import Quorvel.L10n
import Quorvel.Views.Dashboard

// The totals since the start: a donut of upload and download (each one more, so two
// zeros still draw), its legend when there is room, and the two totals below.
CardFrame {
    id: card
    required property DashboardCardsState cards
    objectName: "card_trafficUsage"
    rows: 2
    label: L10n.tr("trafficUsage")
    iconName: Icons.dataUsage
    readonly property color uploadColour: Theme.darken3PrimaryContainer
    readonly property color downloadColour: Theme.darken2SecondaryContainer

    Item {
        anchors.fill: parent
        anchors.margins: Theme.mAp(16)
        anchors.topMargin: 8
        ColumnLayout {
            anchors.fill: parent
            spacing: 4
            RowLayout {
                id: chartRow
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: 12
                DonutChart {
                    id: donut
                    objectName: "usageDonut"
                    Layout.fillHeight: true
                    Layout.preferredWidth: height
                    duration: 300
                    chartData: [{ value: card.cards.uploadArc, color: card.uploadColour },
                                { value: card.cards.downloadArc, color: card.downloadColour }]
                }
                Column {
                    id: legend
                    objectName: "usageLegend"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                    spacing: 6
                    visible: DashboardRules.legendShown(chartRow.width - donut.width - chartRow.spacing,
                                                             upLabel.implicitWidth, downLabel.implicitWidth)
                    Row {
                        spacing: 4
                        Rectangle { width: 20; height: 8; radius: 2; color: card.uploadColour; anchors.verticalCenter: parent.verticalCenter }
                        M3Text { id: upLabel; textStyle: "labelSmall"; color: card.scheme.onSurfaceVariant; text: L10n.tr("upload") }
                    }
                    Row {
                        spacing: 4
                        Rectangle { width: 20; height: 8; radius: 2; color: card.downloadColour; anchors.verticalCenter: parent.verticalCenter }
                        M3Text { id: downLabel; textStyle: "labelSmall"; color: card.scheme.onSurfaceVariant; text: L10n.tr("download") }
                    }
                }
            }
            UsageLine {
                objectName: "uploadTotal"
                Layout.fillWidth: true
                scheme: card.scheme
                iconName: Icons.arrowUpward
                tint: card.uploadColour
                show: card.cards.uploadTotal
            }
            UsageLine {
                objectName: "downloadTotal"
                Layout.fillWidth: true
                scheme: card.scheme
                iconName: Icons.arrowDownward
                tint: card.downloadColour
                show: card.cards.downloadTotal
            }
        }
    }

    component UsageLine: RowLayout {
        id: line
        property ColorScheme scheme: Theme.scheme
        property string iconName
        property color tint
        property var show: ({ value: "0", unit: "B" })
        spacing: 4
        Icon { icon: line.iconName; color: line.tint; size: 16 }
        M3Text {
            Layout.fillWidth: true
            textStyle: "titleSmall"
            elide: Text.ElideRight
            color: line.scheme.onSurface
            text: line.show.value
        }
        M3Text { textStyle: "labelSmall"; color: line.scheme.onSurfaceVariant; text: line.show.unit }
    }
}
