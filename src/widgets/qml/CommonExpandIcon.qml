import QtQuick
import Quorvel.Widgets

// A downward chevron that turns half a turn when expanded (200 ms, standard curve).
// It starts at its end state: the first showing does not animate.
Icon {
    id: root
    property bool expand: false
    icon: Icons.expandMore
    rotation: expand ? 180 : 0
    Behavior on rotation {
        enabled: root.ready
        NumberAnimation { duration: 200; easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.fastOutSlowIn }
    }
    property bool ready: false
    Component.onCompleted: ready = true
}
