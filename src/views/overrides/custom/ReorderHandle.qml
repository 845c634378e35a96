import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Overrides

// The drag handle of a row in a custom-mode list. A drag starts only after a
// press and hold on the handle (a plain press scrolls or taps as usual); the
// row under the pointer is the drop place, and the drop reports the move as
// reorderable lists do (the new index counts the moved row as still present).
Item {
    id: handle
    objectName: "reorderHandle"
    required property int index
    required property int count
    /// The row index under a point in the window's coordinates, or -1.
    property var rowAt: null
    property ColorScheme scheme: Theme.scheme
    readonly property bool dragging: area.dragging
    readonly property int dropAt: area.dropAt

    signal moved(int oldIndex, int newIndex)

    implicitWidth: 44
    implicitHeight: 44

    function drop(to) {
        const move = OverrideRules.dropMove(handle.index, to, handle.count)
        if (move.length === 2)
            handle.moved(move[0], move[1])
    }

    Icon {
        anchors.centerIn: parent
        icon: Icons.dragHandle
        size: 20
        color: Theme.withAlpha(handle.scheme.onSurfaceVariant, 0.8)
    }
    MouseArea {
        id: area
        property bool dragging: false
        property int dropAt: -1
        anchors.fill: parent
        preventStealing: dragging
        cursorShape: Qt.SizeVerCursor
        pressAndHoldInterval: 300
        onPressAndHold: {
            dropAt = handle.index
            dragging = true
        }
        onPositionChanged: mouse => {
            if (!dragging || typeof handle.rowAt !== "function")
                return
            const to = handle.rowAt(mapToItem(null, mouse.x, mouse.y))
            if (to >= 0)
                dropAt = to
        }
        onReleased: {
            if (dragging)
                handle.drop(dropAt)
            dragging = false
            dropAt = -1
        }
        onCanceled: {
            dragging = false
            dropAt = -1
        }
    }
}
