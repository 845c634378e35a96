import QtQuick
import Quorvel.Widgets

// One glyph of the shipped Material Symbols font (see Icons).
Text {
    property ColorScheme scheme: Theme.scheme
    property string icon: Icons.info
    property real size: 24
    text: icon
    color: scheme.onSurfaceVariant
    font.family: Theme.iconFamily
    font.pixelSize: size
    width: size
    height: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    renderType: Text.QtRendering
}
