import QtQuick
import Quorvel.Widgets

// The keyboard-focus ring of a control: a ring of Theme.focusRingWidth, Theme.focusRingOffset
// outside the shape it surrounds (its parent), in the control's corner radius grown by the
// same amount. Shown only for focus that came from the keyboard (`visualFocus`), so a click
// never leaves a ring behind.
RoundedBox {
    id: ring
    property ColorScheme scheme: Theme.scheme
    property bool shown: false
    // The corner radius of the shape the ring surrounds.
    property real shapeRadius: 0
    readonly property real outset: Theme.focusRingOffset + Theme.focusRingWidth
    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -outset
    radius: shapeRadius > 0 ? shapeRadius + outset : 0
    exponent: 2
    color: "transparent"
    borderColor: scheme.secondary
    borderWidth: Theme.focusRingWidth
    visible: shown
}
