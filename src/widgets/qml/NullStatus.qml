import QtQuick
import Quorvel.Widgets

// What a list shows when it has nothing: a star-badge illustration and a label (title
// medium, bold, 80 %), centred horizontally and a little above the middle.
Item {
    id: root
    property ColorScheme scheme: Theme.scheme
    property string label
    // Badge shape of the illustration: points, inner radius ratio, rotation (radians).
    property var illustration: ({ icon: Icons.dataObject, points: 3, inner: 1.0, rotation: 0, colorRole: "secondaryContainer" })

    Column {
        id: column
        spacing: 16
        x: (root.width - width) / 2
        y: (root.height - height) * 0.375
        Item {
            width: 200
            height: 200
            anchors.horizontalCenter: parent.horizontalCenter
            StarShape {
                anchors.fill: parent
                points: root.illustration.points
                innerRatio: Math.max(0.3, root.illustration.inner)
                angle: root.illustration.rotation
                fillColor: root.scheme[root.illustration.colorRole]
            }
            Icon {
                anchors.centerIn: parent
                icon: root.illustration.icon
                size: 96
                color: root.scheme.primary
            }
        }
        M3Text {
            anchors.horizontalCenter: parent.horizontalCenter
            textStyle: "titleMedium"
            fontWeight: 700
            text: root.label
            color: Theme.opacity(root.scheme.onSurface, 80)
        }
    }

    component StarShape: Canvas {
        property real points: 5
        property real innerRatio: 0.8
        property real angle: 0
        property color fillColor: "grey"
        onPointsChanged: requestPaint()
        onFillColorChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const cx = width / 2, cy = height / 2, r = Math.min(width, height) / 2
            const n = Math.max(3, points)
            const steps = 240
            ctx.beginPath()
            for (let i = 0; i <= steps; ++i) {
                const a = angle + i / steps * 2 * Math.PI
                // Smooth star: radius swings between the inner ratio and 1 n times a turn.
                const k = 0.5 + 0.5 * Math.cos(n * (a - angle))
                const rr = r * (innerRatio + (1 - innerRatio) * k)
                const x = cx + rr * Math.cos(a - Math.PI / 2), y = cy + rr * Math.sin(a - Math.PI / 2)
                if (i === 0) ctx.moveTo(x, y); else ctx.lineTo(x, y)
            }
            ctx.closePath()
            ctx.fillStyle = fillColor
            ctx.fill()
        }
    }
}
