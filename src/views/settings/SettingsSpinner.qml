import QtQuick
import Quorvel.Widgets

// A progress ring: the share done when `progress` is 0..1, otherwise a three-quarter arc
// turning once a second.
Canvas {
    id: ring
    property ColorScheme scheme: Theme.scheme
    property color color: scheme.primary
    property real strokeWidth: 2
    property real progress: -1
    readonly property bool determinate: progress >= 0
    implicitWidth: 18
    implicitHeight: 18
    onColorChanged: requestPaint()
    onProgressChanged: requestPaint()
    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        const r = Math.min(width, height) / 2 - strokeWidth
        ctx.strokeStyle = color
        ctx.lineWidth = strokeWidth
        ctx.lineCap = "round"
        ctx.beginPath()
        const sweep = determinate ? Math.max(0.02, Math.min(1, progress)) * Math.PI * 2 : Math.PI * 1.5
        ctx.arc(width / 2, height / 2, r, -Math.PI / 2, -Math.PI / 2 + sweep)
        ctx.stroke()
    }
    RotationAnimation on rotation {
        running: ring.visible && !ring.determinate
        loops: Animation.Infinite
        from: 0
        to: 360
        duration: 1000
    }
}
