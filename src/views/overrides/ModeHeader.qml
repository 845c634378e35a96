import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets
import Quorvel.Views.Overrides

// "Override mode": one card per mode (standard, script, custom) in a row that scrolls
// sideways, the profile's mode drawn selected, and that mode's description below.
ColumnLayout {
    id: header
    required property OverrideState overrideState
    property ColorScheme scheme: Theme.scheme
    readonly property var modes: [
        { label: "standard", desc: "standardModeDesc", icon: Icons.star },
        { label: "script", desc: "scriptModeDesc", icon: Icons.bolt },
        { label: "overwriteTypeCustom", desc: "overwriteTypeCustomDesc", icon: Icons.dashboard }
    ]
    spacing: 0

    InfoHeader {
        Layout.fillWidth: true
        scheme: header.scheme
        info: ({ label: (DialogTexts.revision, DialogTexts.tr("overrideMode")) })
    }
    Flickable {
        objectName: "modeCards"
        Layout.fillWidth: true
        Layout.preferredHeight: cards.implicitHeight
        contentWidth: cards.implicitWidth + 32
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Row {
            id: cards
            x: 16
            spacing: 16
            Repeater {
                model: header.modes
                delegate: CommonCard {
                    id: card
                    required property var modelData
                    required property int index
                    objectName: "mode_" + modelData.label
                    scheme: header.scheme
                    isSelected: header.overrideState.overwriteType === index
                    Accessible.name: label.text
                    Accessible.checked: isSelected
                    onClicked: header.overrideState.setOverwriteType(index)
                    padding: 12
                    Row {
                        spacing: 8
                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            icon: card.modelData.icon
                            size: 20
                            color: card.isSelected ? header.scheme.primary : header.scheme.onSurfaceVariant
                        }
                        M3Text {
                            id: label
                            anchors.verticalCenter: parent.verticalCenter
                            textStyle: "bodyLarge"
                            text: (DialogTexts.revision, DialogTexts.tr(card.modelData.label))
                            color: header.scheme.onSurface
                        }
                    }
                }
            }
        }
    }
    M3Text {
        objectName: "modeDescription"
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.topMargin: 12
        Layout.bottomMargin: 8
        textStyle: "bodySmall"
        wrapMode: Text.Wrap
        elide: Text.ElideNone
        maximumLineCount: 6
        color: header.scheme.onSurfaceVariant
        text: (DialogTexts.revision, DialogTexts.tr(header.modes[header.overrideState.overwriteType]?.desc ?? "standardModeDesc"))
    }
}
