import QtQuick
import QtQuick.Controls
import Quorvel.Widgets

// The app bar's refresh button, with the tooltip "刷新" while hovered.
CommonIconButton {
    iconName: Icons.refresh
    hoverEnabled: true
    Accessible.name: "刷新"
    ToolTip.visible: hovered
    ToolTip.text: "刷新"
}
