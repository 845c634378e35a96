import QtQuick
import Quorvel.Widgets

// One glyph of the shipped Material Symbols font (see Icons), or, for an icon the font
// lacks, its outline drawn from the SVG path that Icons holds ("svg:" and the path on a
// 24 x 24 grid, filled even-odd) in the icon's colour.
Text {
    id: glyph
    property ColorScheme scheme: Theme.scheme
    property string icon: Icons.info
    property real size: 24
    readonly property bool drawn: icon.startsWith("svg:")
    text: drawn ? "" : icon
    color: scheme.onSurfaceVariant
    font.family: Theme.iconFamily
    font.pixelSize: size
    width: size
    height: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    renderType: Text.QtRendering

    DrawnIcon {
        objectName: "drawnIcon"
        anchors.fill: parent
        visible: glyph.drawn
        path: glyph.drawn ? glyph.icon.slice(4) : ""
        color: glyph.color
    }
}
