import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets

// A filled-tonal icon button: the glyph on the secondary container, round unless it fills
// a cell (`radius`).
T.AbstractButton {
    id: control
    property ColorScheme scheme: Theme.scheme
    property string iconName: Icons.info
    property color iconColor: scheme.onSecondaryContainer
    property real iconSize: 24
    property real iconPadding: 8
    property real radius: Math.min(width, height) / 2
    implicitWidth: iconSize + 2 * iconPadding
    implicitHeight: iconSize + 2 * iconPadding
    focusPolicy: Qt.StrongFocus
    // Enter presses the focused button, as Space does (the kit's rows and dialog buttons too).
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Item {
        RoundedBox {
            anchors.fill: parent
            radius: control.radius
            color: control.scheme.secondaryContainer
        }
        StateLayer {
            radius: control.radius
            stateColor: control.iconColor
            hovered: control.hovered
            pressed: control.pressed
            focused: control.visualFocus
        }
        FocusRing {
            scheme: control.scheme
            shapeRadius: control.radius
            shown: control.visualFocus
        }
    }
    contentItem: Item {
        Icon {
            anchors.centerIn: parent
            scheme: control.scheme
            icon: control.iconName
            size: control.iconSize
            color: control.iconColor
        }
    }
}
