import QtQuick
import Quorvel.Widgets

// Free colour picker: a hue ring around a saturation/value square. `color` is read and
// written by the owner; the picker writes every change of its own, keeping the alpha.
Item {
    id: root
    property alias color: controller.color
    implicitWidth: 250
    implicitHeight: 250

    PaletteController {
        id: controller
        boxWidth: root.width
        boxHeight: root.height
    }
    readonly property real side: controller.squareHalfSide * 2
    readonly property point centre: Qt.point(width / 2, height / 2)

    Rectangle {
        id: square
        x: root.centre.x - root.side / 2
        y: root.centre.y - root.side / 2
        width: root.side
        height: root.side
        radius: 4
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "white" }
            GradientStop { position: 1; color: Qt.hsva(controller.hue / 360, 1, 1, 1) }
        }
        Rectangle {
            anchors.fill: parent
            radius: 4
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: "black" }
            }
        }
    }
    Canvas {
        id: ring
        anchors.fill: parent
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const r = Math.min(width, height) / 2 - 10
            ctx.lineWidth = 20
            for (let i = 0; i < 360; ++i) {
                ctx.beginPath()
                ctx.strokeStyle = Qt.hsva(i / 360, 1, 1, 1)
                // Each arc overlaps its neighbour so the ring shows no seams.
                ctx.arc(width / 2, height / 2, r, (i - 0.5) * Math.PI / 180, (i + 1.0) * Math.PI / 180, false)
                ctx.stroke()
            }
        }
    }
    Thumb {
        radius: 12
        x: root.centre.x + (controller.saturation - 0.5) * root.side - radius
        y: root.centre.y + (0.5 - controller.value) * root.side - radius
    }
    Thumb {
        radius: 14
        x: root.centre.x + Math.cos(controller.hue * Math.PI / 180) * (Math.min(root.width, root.height) / 2 - 10) - radius
        y: root.centre.y + Math.sin(controller.hue * Math.PI / 180) * (Math.min(root.width, root.height) / 2 - 10) - radius
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        preventStealing: true
        onPressed: mouse => controller.press(Qt.point(mouse.x, mouse.y))
        onPositionChanged: mouse => controller.move(Qt.point(mouse.x, mouse.y))
        onReleased: controller.release()
        onCanceled: controller.release()
    }

    component Thumb: Rectangle {
        width: radius * 2
        height: radius * 2
        color: "transparent"
        border.color: "black"
        border.width: 5
        Rectangle {
            anchors.fill: parent
            anchors.margins: 1
            radius: width / 2
            color: "transparent"
            border.color: "white"
            border.width: 3
        }
    }
}
