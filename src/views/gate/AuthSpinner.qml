import QtQuick
import Quorvel.Views.Gate

// A circular spinner: an arc of three quarters turning once a second.
Canvas {
    id: root
    property color color: AuthRules.accent
    property real strokeWidth: 2.8
    implicitWidth: 28
    implicitHeight: 28
    onColorChanged: requestPaint()
    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        const r = Math.min(width, height) / 2 - strokeWidth
        ctx.strokeStyle = color
        ctx.lineWidth = strokeWidth
        ctx.lineCap = "round"
        ctx.beginPath()
        ctx.arc(width / 2, height / 2, r, 0, Math.PI * 1.5)
        ctx.stroke()
    }
    RotationAnimation on rotation {
        running: root.visible
        loops: Animation.Infinite
        from: 0
        to: 360
        duration: 1000
    }
}
