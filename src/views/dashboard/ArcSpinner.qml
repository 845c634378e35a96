import QtQuick
import Quorvel.Views.Dashboard

// A small circular progress indicator: an arc of three quarters turning once a second.
Canvas {
    id: root
    property color color: DashboardRules.accent
    property real strokeWidth: 2
    implicitWidth: 18
    implicitHeight: 18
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
