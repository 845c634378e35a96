import QtQuick
import Quorvel.Widgets

// What a list shows when it has nothing: an illustration on a star-shaped badge, a gap
// of 16 and the label (title medium, bold, 80 %), centred horizontally and a little
// above the middle (alignment 0, −0.25).
Item {
    id: root
    property ColorScheme scheme: Theme.scheme
    property string label
    // One of "log", "proxy", "data", "profile", "script", "rule", "connection".
    property string illustration: "data"
    readonly property var badges: ({
        log: { points: 5, inner: 0.8, rotation: 0, role: "primaryContainer" },
        proxy: { points: 12, inner: 0.8, rotation: 0, role: "secondaryContainer" },
        data: { points: 3, inner: 1.0, rotation: 0, role: "secondaryContainer" },
        profile: { points: 8, inner: 0.6, rotation: 0, role: "secondaryContainer" },
        script: { points: 3, inner: 0.6, rotation: 0, role: "secondaryContainer" },
        rule: { points: 7, inner: 0.3, rotation: 0, role: "secondaryContainer" },
        connection: { points: 4, inner: 0.1, rotation: Math.PI / 4, role: "secondaryContainer" }
    })
    readonly property var badge: badges[illustration] ?? badges.data

    Column {
        id: column
        spacing: 16
        x: (root.width - width) / 2
        y: (root.height - height) * 0.375
        Item {
            objectName: "illustration"
            width: 200
            height: 200
            anchors.horizontalCenter: parent.horizontalCenter
            StarShape {
                anchors.fill: parent
                points: root.badge.points
                innerRatio: Math.max(0.55, root.badge.inner)
                angle: root.badge.rotation
                fillColor: root.scheme[root.badge.role]
            }
            ThemedSvg {
                id: picture
                anchors.fill: parent
                scheme: root.scheme
                source: ":/quorvel/images/empty/" + root.illustration + ".svg"
            }
            Icon {
                anchors.centerIn: parent
                visible: picture.failed
                icon: Icons.error
                size: 48
                color: root.scheme.error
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

    // A rounded star: the radius swings between the inner ratio and 1, `points` times a turn.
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
                const a = i / steps * 2 * Math.PI
                const k = 0.5 + 0.5 * Math.cos(n * a)
                const rr = r * (innerRatio + (1 - innerRatio) * k)
                const x = cx + rr * Math.cos(a + angle - Math.PI / 2), y = cy + rr * Math.sin(a + angle - Math.PI / 2)
                if (i === 0) ctx.moveTo(x, y); else ctx.lineTo(x, y)
            }
            ctx.closePath()
            ctx.fillStyle = fillColor
            ctx.fill()
        }
    }
}
