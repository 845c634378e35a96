import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Dashboard

// The 30-day trend: grid and byte labels, date labels, the area under the billed total,
// the upload, download and total lines, and the selected day's marker and tooltip.
Item {
    id: root
    property ColorScheme scheme: Theme.scheme
    required property TrafficDetailsState details
    objectName: "trendChart"
    implicitHeight: 222

    Canvas {
        id: canvas
        anchors.fill: parent
        readonly property var days: root.details.days
        readonly property int selected: root.details.selectedIndex
        onDaysChanged: requestPaint()
        onSelectedChanged: requestPaint()
        onWidthChanged: requestPaint()
        Connections {
            target: root.scheme
            function onChanged() { canvas.requestPaint() }
        }
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const n = days.length
            if (n < 2)
                return
            const left = 70, top = 10, right = width - 8, bottom = height - 38
            const bound = root.details.upperBound
            const xAt = i => left + i * (right - left) / (n - 1)
            const yAt = v => bottom - v * (bottom - top) / bound
            ctx.font = "10px '" + Theme.textFamily + "'"
            const labels = root.details.axisLabels
            for (let i = 0; i <= 5; ++i) {
                const y = bottom - i * (bottom - top) / 5
                ctx.strokeStyle = DashboardRules.withAlpha(root.scheme.outlineVariant, 0.65)
                ctx.lineWidth = 1
                ctx.beginPath(); ctx.moveTo(left, y); ctx.lineTo(right, y); ctx.stroke()
                ctx.fillStyle = root.scheme.onSurfaceVariant
                ctx.textAlign = "right"
                ctx.textBaseline = "top"
                ctx.fillText(labels[i], 64, y - 7)
            }
            ctx.textAlign = "center"
            for (const i of [0, 5, 10, 15, 20, 25, 29]) {
                if (i >= n)
                    continue
                // Centred in 30 px from 14 px left of the day, but kept inside the canvas.
                const half = ctx.measureText(days[i].label).width / 2
                ctx.fillText(days[i].label, Math.min(xAt(i) - 14 + 15, width - half), bottom + 10)
            }
            ctx.beginPath()
            ctx.moveTo(xAt(0), bottom)
            for (let i = 0; i < n; ++i) ctx.lineTo(xAt(i), yAt(days[i].total))
            ctx.lineTo(xAt(n - 1), bottom)
            ctx.closePath()
            ctx.fillStyle = DashboardRules.withAlpha(DashboardRules.trendTotal, 0.14)
            ctx.fill()
            ctx.lineCap = "round"
            ctx.lineJoin = "round"
            const series = [["upload", DashboardRules.trendUpload, 1.7], ["download", DashboardRules.trendDownload, 1.7],
                            ["total", DashboardRules.trendTotal, 2.5]]
            for (const [key, colour, w] of series) {
                ctx.strokeStyle = colour
                ctx.lineWidth = w
                ctx.beginPath()
                for (let i = 0; i < n; ++i) {
                    if (i === 0) ctx.moveTo(xAt(i), yAt(days[i][key])); else ctx.lineTo(xAt(i), yAt(days[i][key]))
                }
                ctx.stroke()
            }
            if (selected >= 0 && selected < n) {
                const x = xAt(selected)
                ctx.strokeStyle = DashboardRules.withAlpha(DashboardRules.trendTotal, 0.55)
                ctx.lineWidth = 1
                for (let y = top; y < bottom; y += 6) {
                    ctx.beginPath(); ctx.moveTo(x, y); ctx.lineTo(x, Math.min(y + 3, bottom)); ctx.stroke()
                }
                for (const [key, colour] of series) {
                    const y = yAt(days[selected][key])
                    ctx.fillStyle = DashboardRules.onAccent
                    ctx.beginPath(); ctx.arc(x, y, 3.5, 0, 2 * Math.PI); ctx.fill()
                    ctx.fillStyle = colour
                    ctx.beginPath(); ctx.arc(x, y, 2.2, 0, 2 * Math.PI); ctx.fill()
                }
            }
        }
    }
    TapHandler {
        onTapped: point => root.details.selectAt(point.position.x, root.width)
    }
    Rectangle {
        id: tip
        objectName: "trendTooltip"
        readonly property var day: root.details.selectedDay
        readonly property int n: root.details.days.length
        readonly property real align: n > 1 ? root.details.selectedIndex / (n - 1) * 2 - 1 : 0
        visible: root.details.selectedIndex >= 0
        y: 0
        x: (root.width - width) * (align + 1) / 2
        width: tipColumn.implicitWidth + 16
        height: tipColumn.implicitHeight + 12
        radius: 8
        color: root.scheme.surface
        border.width: 1
        border.color: root.scheme.outlineVariant
        Column {
            id: tipColumn
            x: 8
            y: 6
            spacing: 2
            M3Text { textStyle: "labelMedium"; fontWeight: Font.Bold; color: root.scheme.onSurface; text: tip.day.date ?? "" }
            Repeater {
                model: [["upload", DashboardRules.trendUpload], ["download", DashboardRules.trendDownload],
                        ["total", DashboardRules.trendTotal]]
                delegate: Row {
                    required property var modelData
                    spacing: 6
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 7; height: 7; radius: 3.5
                        color: parent.modelData[1]
                    }
                    M3Text {
                        textStyle: "labelSmall"
                        color: root.scheme.onSurface
                        text: tip.day[parent.modelData[0]] ?? ""
                    }
                }
            }
        }
    }
}
