import QtQuick
import Quorvel.Widgets

// The node-metadata chip line: a tag sign, then up to three chips and "+n".
Row {
    id: line
    property var chips: []
    spacing: 0
    clip: true

    Text {
        visible: line.chips.length > 0
        text: "🏷 "
        font.pixelSize: 10
        font.family: Theme.emojiFamily
        height: line.height
        verticalAlignment: Text.AlignVCenter
    }
    Item { visible: line.chips.length > 0; width: 2; height: 1 }
    Repeater {
        model: line.chips
        delegate: Row {
            required property var modelData
            required property int index
            Item { visible: index > 0; width: 8; height: 1 }
            Text {
                objectName: "chip_" + modelData.label
                text: modelData.label
                font.family: Theme.textFamily
                font.pixelSize: 10
                font.weight: Font.Medium
                lineHeight: 1.0
                color: modelData.color
                height: line.height
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                width: Math.min(implicitWidth, 62)
            }
        }
    }
}
