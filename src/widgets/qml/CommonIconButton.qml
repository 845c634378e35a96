import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets

// Standard icon button: a 40-px circle with a 24-px glyph (`iconSize` sets another size
// within the same circle); `compact` is the small form of headers (padding 4, icon ap(20)).
T.AbstractButton {
    id: control
    property ColorScheme scheme: Theme.scheme
    property string iconName: Icons.info
    property color iconColor: scheme.onSurfaceVariant
    property bool compact: false
    property real iconSize: compact ? Theme.ap(20) : 24
    implicitWidth: compact ? iconSize + 8 : 40
    implicitHeight: compact ? iconSize + 8 : 40

    background: Item {
        StateLayer {
            radius: width / 2
            exponent: 2
            stateColor: control.iconColor
            hovered: control.hovered
            pressed: control.pressed
            focused: control.visualFocus
        }
        FocusRing {
            scheme: control.scheme
            shapeRadius: width / 2
            shown: control.visualFocus
        }
    }
    contentItem: Item {
        Icon {
            anchors.centerIn: parent
            icon: control.iconName
            size: control.iconSize
            color: control.iconColor
            opacity: control.enabled ? 1 : 0.38
        }
    }
}
