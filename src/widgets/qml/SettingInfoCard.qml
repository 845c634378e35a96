import QtQuick
import Quorvel.Widgets

// Option tile: a plain card, padding 12, with the icon of `info`, a gap of 8 and the label.
CommonCard {
    id: control
    property var tileInfo: ({ label: "", icon: "" })
    padding: 12
    Row {
        spacing: 8
        Icon {
            visible: !!control.tileInfo.icon
            icon: control.tileInfo.icon ?? ""
            size: 20
            color: control.iconColor
            anchors.verticalCenter: parent.verticalCenter
        }
        M3Text {
            textStyle: "bodyMedium"
            text: control.tileInfo.label
            color: control.foregroundColor
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
