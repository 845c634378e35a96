import QtQuick
import Quorvel.Widgets
import Quorvel.L10n
import Quorvel.Views.Dashboard

// The recent speed: the latest sample's speed in the header, a line of the samples below.
CardFrame {
    id: card
    required property DashboardCardsState cards
    objectName: "card_networkSpeed"
    rows: 2
    label: L10n.tr("networkSpeed")
    iconName: Icons.speed
    trailing: [
        M3Text {
            objectName: "speedText"
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            textStyle: "labelMedium"
            color: card.scheme.onSurfaceVariant
            opacity: 0.8
            // At large text the header shares its row with the label: the speed is cut, not spilled.
            width: Math.min(implicitWidth, card.width * 0.5)
            elide: Text.ElideRight
            maximumLineCount: 1
            text: card.cards.speedText
        }
    ]
    // A repaint boundary: the chart redraws every second without the cards around it.
    Item {
        anchors.fill: parent
        layer.enabled: true
        LineChart {
            objectName: "speedChart"
            anchors.fill: parent
            anchors.topMargin: 8
            color: card.scheme.primary
            gradient: true
            duration: 0
            points: card.cards.speedPoints
        }
    }
}
