import QtQuick

// The toast layer over the whole window: the status manager's current toast as a card at
// the top end (at most 500 wide), fading through on each new toast. A horizontal swipe
// dismisses it; its button dismisses it and runs the action.
Item {
    id: host
    // { toastId, text, actionLabel, hasToast, cancel(id), trigger(id) }
    property var feed: null
    property real topOffset: 0
    readonly property bool showing: feed !== null && feed.hasToast === true

    // The card (ToastCard.qml) is loaded with the first toast and kept: a window without
    // one neither builds it nor loads its types (a button and a layout module), least of
    // all before the first frame.
    function makeCard() {
        if (showing && cardLoader.status === Loader.Null)
            cardLoader.setSource("ToastCard.qml", { host: host })
    }
    onShowingChanged: makeCard()
    Component.onCompleted: makeCard()

    Loader { id: cardLoader }
}
