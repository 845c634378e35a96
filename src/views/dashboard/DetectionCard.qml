import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets
import Quorvel.L10n
import Quorvel.Views.Dashboard

// The public address: the country's flag (or a network icon) in the header with a button
// that tells where the address comes from; below, the address, a loading mark while the
// check runs, or "Timeout" when it ended without an answer.
CardFrame {
    id: card
    required property DashboardCardsState cards
    objectName: "card_networkDetection"
    rows: 1
    label: L10n.tr("networkDetection")
    // The flag takes the icon's place; the emoji face draws it through font fallback.
    iconName: card.cards.detectionFlag.length > 0 ? card.cards.detectionFlag : Icons.networkCheck
    trailing: [
        CommonIconButton {
            objectName: "detectionInfo"
            compact: true
            scheme: card.scheme
            iconName: Icons.info
            focusPolicy: Qt.StrongFocus
            Accessible.name: L10n.tr("tip")
            onClicked: card.cards.showDetectionTip()
        }
    ]
    // The header's info button makes it taller than the others' at large text: the line
    // keeps to the card's foot rather than the middle of what is left.
    Item {
        anchors.fill: parent
        anchors.bottomMargin: 4
        anchors.leftMargin: Theme.mAp(16)
        anchors.rightMargin: Theme.mAp(16)
        M3Text {
            objectName: "detectionIp"
            anchors.bottom: parent.bottom
            width: parent.width
            visible: card.cards.detectionLine === 0
            textStyle: "titleSmall"
            elide: Text.ElideRight
            color: card.scheme.onSurface
            text: card.cards.detectionIp
            Behavior on opacity { NumberAnimation { duration: 200 } }
        }
        CommonCircleLoading {
            objectName: "detectionLoading"
            anchors.bottom: parent.bottom
            width: 24
            height: 24
            visible: card.cards.detectionLine === 1
            scheme: card.scheme
        }
        M3Text {
            objectName: "detectionTimeout"
            anchors.bottom: parent.bottom
            visible: card.cards.detectionLine === 2
            textStyle: "titleSmall"
            color: DashboardRules.error
            text: "Timeout"
        }
    }
}
