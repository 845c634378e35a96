import QtQuick

// Keeps the control that takes the keyboard's focus inside `flickable`'s view: Tab walks
// past the bottom of a long list of rows, and a focus ring drawn below the edge shows
// nothing. Only controls inside the flickable's content move it.
Item {
    id: follower
    required property Flickable flickable
    // Room left around the control, so that the row it sits in shows too.
    property real margin: 16

    function follow(item) {
        if (!item || !flickable)
            return
        let inside = item
        while (inside && inside !== flickable.contentItem)
            inside = inside.parent
        if (!inside)
            return
        const top = item.mapToItem(flickable.contentItem, 0, 0).y - margin
        const bottom = top + item.height + 2 * margin
        const last = Math.max(0, flickable.contentHeight - flickable.height)
        if (top < flickable.contentY)
            flickable.contentY = Math.min(last, Math.max(0, top))
        else if (bottom > flickable.contentY + flickable.height)
            flickable.contentY = Math.min(last, bottom - flickable.height)
    }

    visible: false
    Connections {
        target: follower.Window.window
        function onActiveFocusItemChanged() {
            follower.follow(follower.Window.window.activeFocusItem)
        }
    }
}
