import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets
import Quorvel.Views.Shop

// One plan on sale: its mark, its name, the choose button (disabled as "暂不可购买" when
// the plan is not sold) and its features.
Rectangle {
    id: card
    objectName: "planCard_" + planId
    required property string planId
    required property string name
    required property bool sellable
    required property var features
    property ColorScheme scheme: Theme.scheme
    signal selected()

    radius: 18
    color: scheme.surface
    border.width: scheme.dark ? 1 : 0
    border.color: scheme.outlineVariant
    implicitHeight: column.implicitHeight + 40

    ColumnLayout {
        id: column
        x: 20
        y: 20
        width: card.width - 40
        spacing: 14
        PlanMark {}
        M3Text {
            objectName: "planName"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            textStyle: "headlineSmall"
            fontWeight: Font.Black
            color: card.scheme.onSurface
            text: card.name
        }
        BrandButton {
            objectName: "chooseButton"
            Layout.fillWidth: true
            Layout.preferredHeight: 52
            enabled: card.sellable
            text: card.sellable ? "选择" : "暂不可购买"
            onClicked: card.selected()
        }
        Repeater {
            model: card.features
            FeatureLine {
                required property var modelData
                Layout.fillWidth: true
                text: modelData.text
                supported: modelData.supported
            }
        }
    }
}
