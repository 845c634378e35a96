import QtQuick
import Quorvel.Widgets
import Quorvel.L10n
import Quorvel.Views.Dashboard

// The local address: a loading mark while it is unknown, "no network" for none, else
// the address on one line (the whole of it in a tooltip when cut).
CardFrame {
    id: card
    required property DashboardCardsState cards
    objectName: "card_intranetIp"
    rows: 1
    label: L10n.tr("intranetIP")
    iconName: Icons.lan
    Item {
        anchors.fill: parent
        anchors.leftMargin: Theme.mAp(16)
        anchors.rightMargin: Theme.mAp(16)
        CommonCircleLoading {
            objectName: "intranetLoading"
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24
            visible: card.cards.intranetLine === 0
            scheme: card.scheme
        }
        TooltipText {
            objectName: "intranetText"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            visible: card.cards.intranetLine !== 0
            textStyle: "titleSmall"
            elide: Text.ElideRight
            color: card.scheme.onSurface
            text: card.cards.intranetLine === 1 ? L10n.tr("noNetwork") : card.cards.intranetIp
        }
    }
}
