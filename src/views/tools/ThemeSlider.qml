import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets

// The text-scale slider in the Material 3 look: a 16-high track with a gap around the
// bar-shaped handle, colours from the scheme.
T.Slider {
    id: control
    property ColorScheme scheme: Theme.scheme
    padding: 0
    implicitWidth: 200
    implicitHeight: 44
    focusPolicy: Qt.StrongFocus

    readonly property real handleX: visualPosition * (availableWidth - handle.width)
    readonly property real gap: 6

    background: Item {
        x: control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        width: control.availableWidth
        height: 16
        RoundedBox {
            objectName: "activeTrack"
            width: Math.max(0, control.handleX - control.gap)
            height: parent.height
            radius: 8
            color: control.scheme.primary
        }
        RoundedBox {
            objectName: "inactiveTrack"
            x: control.handleX + control.handle.width + control.gap
            width: Math.max(0, parent.width - x)
            height: parent.height
            radius: 8
            color: control.scheme.secondaryContainer
        }
    }
    handle: Rectangle {
        objectName: "sliderHandle"
        x: control.leftPadding + control.handleX
        y: control.topPadding + (control.availableHeight - height) / 2
        width: control.pressed ? 2 : 4
        height: 44
        radius: 2
        color: control.scheme.primary
        FocusRing {
            scheme: control.scheme
            shapeRadius: 2
            shown: control.visualFocus
        }
    }
}
