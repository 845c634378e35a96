import QtQuick
import QtTest
import Quorvel.App
import Quorvel.Widgets

// The toast layer over a fake feed: nothing without a toast, the card at the top end at
// most 500 wide, three lines at most, the button (dismiss, then act) only with an action,
// and a long swipe dismisses while a short one does not.
TestCase {
    id: testCase
    name: "ToastHost"
    width: 800
    height: 600
    when: windowShown

    Component {
        id: feedComponent
        QtObject {
            property bool hasToast: false
            property string toastId: ""
            property string text: ""
            property string actionLabel: ""
            property var calls: []
            function cancel(id) { calls = calls.concat(["cancel:" + id]); hasToast = false }
            function trigger(id) { calls = calls.concat(["trigger:" + id]); hasToast = false }
        }
    }
    Component {
        id: hostComponent
        ToastHost { width: testCase.width; height: testCase.height }
    }

    function makeHost(width) {
        const feed = createTemporaryObject(feedComponent, testCase)
        const host = createTemporaryObject(hostComponent, testCase, { feed: feed, width: width })
        return { feed: feed, host: host, card: findChild(host, "toastCard") }
    }

    function test_hiddenWithoutAToast() {
        const t = makeHost(800)
        verify(t.card !== null)
        verify(!t.card.visible)
        t.feed.text = "ignored"
        verify(!t.card.visible)
    }

    function test_placement_data() {
        return [
            { tag: "wide", width: 800, cardWidth: 500 },
            { tag: "narrow", width: 400, cardWidth: 376 },
        ]
    }
    function test_placement(data) {
        const t = makeHost(data.width)
        t.feed.toastId = "a"
        t.feed.text = "Saved"
        t.feed.hasToast = true
        tryCompare(t.card, "visible", true)
        compare(t.card.width, data.cardWidth)
        const origin = t.card.mapToItem(t.host, 0, 0)
        compare(origin.x + t.card.width, data.width - 12) // at the end, 12 from the edge
        compare(origin.y, 8)
        verify(t.card.height >= 54)
        compare(t.card.radius, 14)
        compare(t.card.color, Theme.scheme.surfaceContainerHigh)
        const label = findChild(t.card, "toastText")
        compare(label.text, "Saved")
        compare(label.maximumLineCount, 3)
        verify(!findChild(t.card, "toastAction").visible)
    }

    function test_actionDismissesThenActs() {
        const t = makeHost(800)
        t.feed.toastId = "b"
        t.feed.text = "Profile deleted"
        t.feed.actionLabel = "Undo"
        t.feed.hasToast = true
        const button = findChild(t.card, "toastAction")
        tryCompare(button, "visible", true)
        compare(button.text, "Undo")
        mouseClick(button)
        compare(t.feed.calls, ["trigger:b"])
        tryCompare(t.card, "visible", false)
    }

    function test_swipe_data() {
        return [
            { tag: "long", distance: 300, calls: ["cancel:c"] },
            { tag: "short", distance: 40, calls: [] },
        ]
    }
    function test_swipe(data) {
        const t = makeHost(800)
        t.feed.toastId = "c"
        t.feed.text = "Swipe me"
        t.feed.hasToast = true
        tryCompare(t.card, "visible", true)
        const y = t.card.height / 2
        mousePress(t.card, 20, y)
        mouseMove(t.card, 20 + data.distance / 2, y)
        mouseMove(t.card, 20 + data.distance, y)
        mouseRelease(t.card, 20 + data.distance, y)
        compare(t.feed.calls, data.calls)
    }
}
