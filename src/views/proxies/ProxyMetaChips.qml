import QtQuick
import Quorvel.Widgets

// The node-metadata chip line: a tag sign, then up to three chips and "+n".
// Four fixed slots rather than a repeater: a reused card only rebinds their texts
// while a grid scrolls, instead of making and dropping a chip item each time.
Row {
    id: line
    property var chips: []
    spacing: 0
    clip: true

    component Slot: Text {
        required property int slot
        readonly property var chip: slot < line.chips.length ? line.chips[slot] : null
        visible: chip !== null
        objectName: chip ? "chip_" + chip.label : ""
        text: chip ? chip.label : ""
        font.family: Theme.textFamily
        font.pixelSize: 10
        font.weight: Font.Medium
        lineHeight: 1.0
        color: chip ? chip.color : "transparent"
        height: line.height
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        leftPadding: slot > 0 ? 8 : 0
        width: Math.min(implicitWidth, 62 + leftPadding)
    }

    // The 2-px gap before the first chip is the sign's own padding, not an item.
    Text {
        visible: line.chips.length > 0
        text: "🏷 "
        font.pixelSize: 10
        font.family: Theme.emojiFamily
        height: line.height
        verticalAlignment: Text.AlignVCenter
        rightPadding: 2
    }
    Slot { slot: 0 }
    Slot { slot: 1 }
    Slot { slot: 2 }
    Slot { slot: 3 }
}
