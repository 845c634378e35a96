import QtQuick
import QtTest
import Quorvel.Widgets

Item {
    id: root
    width: 600
    height: 400

    Component {
        id: barComponent
        CommonTabBar {
            x: 100
            y: 100
            segments: ["rule", "global", "direct"]
            groupValue: "rule"
            thumbColor: "#2F8AF7"
            property var reported: []
            onValueChanged: value => reported.push(value)
        }
    }

    TestCase {
        name: "CommonTabBar"
        when: windowShown

        function centreOf(bar, i) {
            const s = findChild(bar, "segment" + i)
            return Qt.point(s.x + s.width / 2, s.height / 2)
        }

        function test_equal_segments_of_the_widest_label() {
            const bar = createTemporaryObject(barComponent, root, { segments: ["a", "a much longer label", "b"] })
            const w = bar.geometry.segmentWidth
            for (let i = 0; i < 3; ++i)
                compare(findChild(bar, "segment" + i).width, w)
            verify(w >= 20)
            compare(bar.width, 3 * w + 2)
            verify(bar.height >= 28)
        }

        function test_tap_selected_reports_nothing() {
            const bar = createTemporaryObject(barComponent, root)
            const p = centreOf(bar, 0)
            mouseClick(bar, p.x, p.y)
            compare(bar.reported, [])
        }

        function test_tap_other_reports_and_thumb_waits_for_owner() {
            const bar = createTemporaryObject(barComponent, root)
            const before = bar.geometry.thumbRect.x
            const p = centreOf(bar, 2)
            mouseClick(bar, p.x, p.y)
            compare(bar.reported, ["direct"])
            compare(bar.highlighted, "rule")
            wait(50)
            compare(bar.geometry.thumbRect.x, before)
            bar.groupValue = "direct"
            compare(bar.highlighted, "direct")
            tryVerify(() => !bar.geometry.running && Math.abs(bar.geometry.thumbRect.x - (2 * (bar.geometry.segmentWidth + 1) - 1)) < 0.01)
        }

        function test_drag_away_clears_pressed() {
            const bar = createTemporaryObject(barComponent, root)
            const p = centreOf(bar, 1)
            mousePress(bar, p.x, p.y)
            compare(bar.pressed, "global")
            mouseMove(bar, p.x + 5, p.y)
            mouseMove(bar, p.x + 5, bar.height + 60)
            compare(bar.pressed, undefined)
            mouseRelease(bar, p.x + 5, bar.height + 60)
            compare(bar.reported, [])
        }

        function test_thumb_drag_highlights_each_and_reports_last_once() {
            const bar = createTemporaryObject(barComponent, root)
            const a = centreOf(bar, 0)
            const b = centreOf(bar, 1)
            const c = centreOf(bar, 2)
            mousePress(bar, a.x, a.y)
            verify(bar.dragging)
            mouseMove(bar, a.x + 5, a.y)
            mouseMove(bar, b.x, b.y)
            compare(bar.highlighted, "global")
            compare(bar.geometry.highlightedIndex, 1)
            mouseMove(bar, c.x, c.y)
            compare(bar.highlighted, "direct")
            compare(bar.reported, [])
            // The owner changes its value mid-drag: the thumb stays with the pointer.
            bar.groupValue = "global"
            compare(bar.highlighted, "direct")
            mouseRelease(bar, c.x, c.y)
            compare(bar.reported, ["direct"])
            verify(!bar.dragging)
            // The drag is over: the owner's value (it kept "global") is taken up.
            tryCompare(bar, "highlighted", "global")
        }

        function test_thumb_shrinks_while_dragged() {
            const bar = createTemporaryObject(barComponent, root)
            const a = centreOf(bar, 0)
            mousePress(bar, a.x, a.y)
            tryVerify(() => Math.abs(bar.geometry.thumbScale - 0.95) < 0.002)
            // On the leftmost segment it shrinks towards its left edge.
            compare(bar.geometry.thumbRect.x, -1)
            mouseRelease(bar, a.x, a.y)
            tryVerify(() => Math.abs(bar.geometry.thumbScale - 1) < 0.002)
            compare(bar.reported, [])
        }

        function test_no_value_no_thumb() {
            const bar = createTemporaryObject(barComponent, root, { groupValue: undefined })
            verify(!bar.geometry.hasThumb)
            verify(!findChild(bar, "tabBarThumb").visible)
            bar.groupValue = "global"
            verify(bar.geometry.hasThumb)
        }

        function test_right_to_left_puts_first_value_right() {
            const bar = createTemporaryObject(barComponent, root, { rightToLeft: true, groupValue: "direct" })
            const first = findChild(bar, "segment0")
            compare(first.x, 2 * (bar.geometry.segmentWidth + 1))
            mouseClick(bar, bar.width - 3, bar.height / 2)
            compare(bar.reported, ["rule"])
        }

        function test_gap_belongs_to_later_segment() {
            const bar = createTemporaryObject(barComponent, root, { groupValue: "direct" })
            mouseClick(bar, bar.geometry.segmentWidth + 0.5, bar.height / 2)
            compare(bar.reported, ["global"])
        }
    }
}
