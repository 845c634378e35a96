import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets

// A 6-px, fully rounded, draggable scroll bar that shows while scrolling (or always,
// with thumbVisibility / trackVisibility).
T.ScrollBar {
    id: control
    property ColorScheme scheme: Theme.scheme
    property bool thumbVisibility: false
    property bool trackVisibility: false
    interactive: true
    padding: 2
    implicitWidth: orientation === Qt.Vertical ? 6 + 2 * padding : 100
    implicitHeight: orientation === Qt.Horizontal ? 6 + 2 * padding : 100
    visible: size < 1.0 && policy !== T.ScrollBar.AlwaysOff

    background: RoundedBox {
        radius: 3
        exponent: 2
        color: control.trackVisibility ? Theme.opacity(control.scheme.onSurface, 10) : "transparent"
    }
    contentItem: RoundedBox {
        implicitWidth: 6
        implicitHeight: 6
        radius: 3
        exponent: 2
        color: Theme.opacity(control.scheme.onSurfaceVariant, control.pressed ? 80 : 50)
        opacity: control.thumbVisibility || control.active ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
    }
}
