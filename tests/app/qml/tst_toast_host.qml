import QtQuick
import QtTest
import Quorvel.App
import Quorvel.Widgets

// The toast layer over the real toast queue (a hand-driven clock): nothing is made
// without a toast; the first one fades in; a toast shows its text in the card at the
// top end, at most 500 wide; it goes after its 3 s; queued toasts follow one at a
// time; the button dismisses, then acts; a long swipe dismisses and a short one does not.
TestCase {
    id: testCase
    name: "ToastHost"
    width: 800
    height: 600
    // A TestCase is hidden by default, and so is everything made inside it: the
    // card would never count as visible.
    visible: true
    when: windowShown

    Component {
        id: hostComponent
        ToastHost { height: testCase.height }
    }

    function makeHost(width) {
        toastStage.reset()
        const host = createTemporaryObject(hostComponent, testCase, { feed: toastStage.feed, width: width })
        verify(host !== null)
        return host
    }
    // Shows a first toast (the card is made for it) and finds the card's parts.
    function showFirst(width, text, actionLabel) {
        const host = makeHost(width)
        if (actionLabel === undefined)
            toastStage.show(text)
        else
            toastStage.show(text, actionLabel)
        tryVerify(() => findChild(host, "toastCard") !== null)
        const card = findChild(host, "toastCard")
        return { host: host, card: card, text: findChild(card, "toastText"), action: findChild(card, "toastAction") }
    }

    function test_nothingMadeWithoutAToast() {
        const host = makeHost(800)
        verify(!host.showing)
        compare(findChild(host, "toastCard"), null)
    }

    // The first toast fades in like every later one (the card is made for it).
    function test_firstToastFadesIn() {
        const t = showFirst(800, "Saved")
        verify(t.card.visible)
        verify(t.card.opacity < 1)
        tryCompare(t.card, "opacity", 1)
    }

    function test_placement_data() {
        return [
            { tag: "wide", width: 800, cardWidth: 500 },
            { tag: "narrow", width: 400, cardWidth: 376 },
        ]
    }
    function test_placement(data) {
        const t = showFirst(data.width, "Saved")
        tryCompare(t.card, "visible", true)
        compare(t.text.text, "Saved")
        compare(t.card.width, data.cardWidth)
        const origin = t.card.mapToItem(t.host, 0, 0)
        compare(origin.x + t.card.width, data.width - 12) // at the end, 12 from the edge
        compare(origin.y, 8)
        verify(t.card.height >= 54)
        compare(t.card.radius, 14)
        compare(t.card.color, Theme.scheme.surfaceContainerHigh)
        compare(t.text.maximumLineCount, 3)
        verify(!t.action.visible)
    }

    function test_goesAfterItsTime() {
        const t = showFirst(800, "Profile updated")
        tryCompare(t.card, "visible", true)
        toastStage.advance(2999)
        verify(t.card.visible)
        compare(t.text.text, "Profile updated")
        toastStage.advance(1)
        tryCompare(t.card, "visible", false)
        verify(!t.host.showing)
    }

    function test_oneAtATime() {
        const t = showFirst(800, "first")
        toastStage.show("second")
        tryCompare(t.text, "text", "first")
        compare(toastStage.waiting(), 1)
        toastStage.advance(3000)
        tryCompare(t.text, "text", "second")
        verify(t.card.visible)
        toastStage.advance(3000)
        tryCompare(t.card, "visible", false)
    }

    function test_actionDismissesThenActs() {
        const t = showFirst(800, "Profile deleted", "Undo")
        tryCompare(t.action, "visible", true)
        compare(t.action.text, "Undo")
        mouseClick(t.action)
        compare(toastStage.actionsRun, 1)
        tryCompare(t.card, "visible", false)
    }

    function test_swipe_data() {
        return [
            { tag: "long", distance: 300, gone: true },
            { tag: "short", distance: 40, gone: false },
        ]
    }
    function test_swipe(data) {
        const t = showFirst(800, "Swipe me")
        tryCompare(t.card, "visible", true)
        const y = t.card.height / 2
        mousePress(t.card, 20, y)
        mouseMove(t.card, 20 + data.distance / 2, y)
        mouseMove(t.card, 20 + data.distance, y)
        mouseRelease(t.card, 20 + data.distance, y)
        compare(t.host.showing, !data.gone)
        compare(t.card.visible, !data.gone)
    }
}
