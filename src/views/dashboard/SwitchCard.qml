import QtQuick
import Quorvel.Widgets
import Quorvel.L10n
import Quorvel.Views.Dashboard

// One flag with a switch: TUN, the system proxy or the VPN setting.
CardFrame {
    id: card
    property bool switchedOn: false
    signal toggledTo(bool on)
    rows: 1
    Item {
        anchors.fill: parent
        anchors.leftMargin: Theme.mAp(16)
        anchors.rightMargin: Theme.mAp(16)
        M3Text {
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.right: toggle.left
            anchors.rightMargin: 8
            textStyle: "labelMedium"
            elide: Text.ElideRight
            color: card.scheme.onSurfaceVariant
            text: L10n.tr("options")
        }
        CommonSwitch {
            id: toggle
            objectName: "cardSwitch"
            anchors.verticalCenter: parent.verticalCenter
            anchors.right: parent.right
            scheme: card.scheme
            checked: card.switchedOn
            Accessible.name: card.label
            onToggled: {
                const on = checked
                checked = Qt.binding(() => card.switchedOn)
                card.toggledTo(on)
            }
        }
    }
}
