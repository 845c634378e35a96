import QtQuick
import QtQuick.Controls
import Quorvel.Widgets

// Text that, when cut by its line limit, shows the whole string in a tooltip on a long
// press (above the text). A text without a line limit never gets one.
M3Text {
    id: root
    maximumLineCount: 1
    readonly property bool overflowing: truncated
    TapHandler {
        enabled: root.overflowing
        onLongPressed: tip.visible = true
        onPressedChanged: if (!pressed) tip.visible = false
    }
    ToolTip {
        id: tip
        text: root.text
        y: -height - 4
    }
}
