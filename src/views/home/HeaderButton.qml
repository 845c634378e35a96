import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Home

// A 40 x 40 button of the window header. The window glyphs are drawn: the icon font
// shipped with the client carries no pin or window-control symbols.
Item {
    id: button
    property ColorScheme scheme: Theme.scheme
    // "pin", "pinFilled", "minimize", "maximize", "restore" or "close"
    property string glyph: "close"
    readonly property color foreground: scheme.onSurfaceVariant
    signal clicked()

    width: 40
    height: 40

    StateLayer {
        radius: 20
        hovered: area.containsMouse
        pressed: area.pressed
        stateColor: button.foreground
    }

    Icon {
        anchors.centerIn: parent
        visible: button.glyph === "close"
        icon: Icons.close
        size: 20
        color: button.foreground
    }
    Rectangle {
        objectName: "minimizeGlyph"
        visible: button.glyph === "minimize"
        anchors.centerIn: parent
        width: 14
        height: 1.5
        color: button.foreground
    }
    Rectangle {
        objectName: "maximizeGlyph"
        visible: button.glyph === "maximize"
        anchors.centerIn: parent
        width: 13
        height: 13
        radius: 2
        color: "transparent"
        border.width: 1.5
        border.color: button.foreground
    }
    // Two overlapping squares in a 20-px box while maximised.
    Item {
        objectName: "restoreGlyph"
        visible: button.glyph === "restore"
        anchors.centerIn: parent
        width: 20
        height: 20
        Rectangle {
            x: 6; y: 3
            width: 11; height: 11
            radius: 2
            color: "transparent"
            border.width: 1.5
            border.color: button.foreground
        }
        Rectangle {
            x: 3; y: 6
            width: 11; height: 11
            radius: 2
            color: scheme.surface
            border.width: 1.5
            border.color: button.foreground
        }
    }
    HeaderPinGlyph {
        objectName: "pinGlyph"
        visible: button.glyph === "pin" || button.glyph === "pinFilled"
        anchors.centerIn: parent
        width: 20
        height: 20
        filled: button.glyph === "pinFilled"
        color: button.foreground
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
    }
}
