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
    // The header's room beside its icon and label; a speed that needs more goes below
    // the header, whole, rather than being cut.
    readonly property real roomBesideLabel: card.availableWidth - 2 * Theme.mAp(16) - 24 - 2 * 8
                                            - labelMeasure.implicitWidth
    readonly property bool speedInHeader: speedMeasure.implicitWidth <= roomBesideLabel
    trailing: [
        M3Text {
            objectName: "speedText"
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            visible: card.speedInHeader
            textStyle: "labelMedium"
            color: card.scheme.onSurfaceVariant
            opacity: 0.8
            maximumLineCount: 1
            text: card.cards.speedText
        }
    ]
    M3Text { id: labelMeasure; visible: false; textStyle: "titleSmall"; text: card.label }
    M3Text { id: speedMeasure; visible: false; textStyle: "labelMedium"; text: card.cards.speedText }

    M3Text {
        id: speedBelow
        objectName: "speedTextBelow"
        anchors.right: parent.right
        anchors.rightMargin: Theme.mAp(16)
        width: Math.min(implicitWidth, parent.width - 2 * Theme.mAp(16))
        visible: !card.speedInHeader
        textStyle: "labelMedium"
        horizontalAlignment: Text.AlignRight
        wrapMode: Text.Wrap
        color: card.scheme.onSurfaceVariant
        opacity: 0.8
        text: card.cards.speedText
    }
    Item {
        anchors.fill: parent
        anchors.topMargin: speedBelow.visible ? speedBelow.height : 0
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
