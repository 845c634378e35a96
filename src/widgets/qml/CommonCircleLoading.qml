import QtQuick
import Quorvel.Widgets

// Busy indicator: a primary-coloured star that turns once every 3 s while its number of
// points swings between 3 and 9 (ease-in-out, 1 s each way). 32 px unless sized.
Canvas {
    id: root
    property ColorScheme scheme: Theme.scheme
    property real pointsProgress: 0
    readonly property real points: 3 + 6 * Motion.at("easeInOut", pointsProgress)
    implicitWidth: 32
    implicitHeight: 32

    SequentialAnimation on pointsProgress {
        running: root.visible
        loops: Animation.Infinite
        NumberAnimation { from: 0; to: 1; duration: 1000 }
        NumberAnimation { from: 1; to: 0; duration: 1000 }
    }
    RotationAnimation on rotation {
        running: root.visible
        loops: Animation.Infinite
        from: 0
        to: 360
        duration: 3000
    }
    onPointsChanged: requestPaint()
    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        const d = Math.min(width, height)
        const cx = width / 2, cy = height / 2, r = d / 2
        ctx.beginPath()
        const steps = 180
        for (let i = 0; i <= steps; ++i) {
            const a = i / steps * 2 * Math.PI
            const k = 0.5 + 0.5 * Math.cos(points * a)
            const rr = r * (0.8 + 0.2 * k)
            const x = cx + rr * Math.cos(a), y = cy + rr * Math.sin(a)
            if (i === 0) ctx.moveTo(x, y); else ctx.lineTo(x, y)
        }
        ctx.closePath()
        ctx.fillStyle = root.scheme.primary
        ctx.fill()
    }
}
