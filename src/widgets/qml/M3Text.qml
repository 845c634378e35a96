import QtQuick
import Quorvel.Widgets

// Text in one style of the M3 type scale: whole-pixel size and fixed whole-pixel line
// height (Theme.measure returns the same heights), weight through fontWeight.
Text {
    id: root
    property ColorScheme scheme: Theme.scheme
    property string textStyle: "bodyMedium"
    readonly property var styleSpec: Theme.styleSpec(textStyle, Theme.textScale)
    property int fontWeight: styleSpec.weight
    property bool mono: false

    color: scheme.onSurface
    font.family: mono ? Theme.monoFamily : Theme.textFamily
    font.pixelSize: styleSpec.size
    font.weight: fontWeight
    font.letterSpacing: styleSpec.tracking
    lineHeightMode: Text.FixedHeight
    lineHeight: styleSpec.line
    verticalAlignment: Text.AlignVCenter
    elide: Text.ElideRight
}
