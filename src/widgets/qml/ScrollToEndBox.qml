import QtQuick
import Quorvel.Widgets

// Keeps a growing list at its end while `enable` is true: a new item scrolls it to the
// end in 200 ms (ease-out); a drag by the user reports cancelToEnd() so the owner can
// clear `enable`; turning `enable` on again jumps back without that counting as a drag.
QtObject {
    id: root
    property Flickable target: null
    property bool enable: false
    property var dataSource: []
    property bool fastToEnd: false
    signal cancelToEnd()

    property var previous: []
    function sameItems(a, b) {
        if (!a || !b || a.length !== b.length)
            return false
        for (let i = 0; i < a.length; ++i)
            if (a[i] !== b[i])
                return false
        return true
    }
    function tryToEnd() {
        Qt.callLater(() => {
            if (!target) {
                fastToEnd = false
                return
            }
            const end = Math.max(target.originY, target.originY + target.contentHeight - target.height)
            if (target.contentY !== end) {
                anim.to = end
                anim.restart()
            } else {
                fastToEnd = false
            }
        })
    }
    onEnableChanged: if (enable) { fastToEnd = true; tryToEnd() }
    onDataSourceChanged: {
        const changed = !sameItems(dataSource, previous)
        previous = dataSource ? dataSource.slice() : []
        if (enable && changed)
            tryToEnd()
    }
    property Connections watcher: Connections {
        target: root.target
        function onMovementStarted() {
            if (!root.fastToEnd)
                root.cancelToEnd()
        }
    }
    property NumberAnimation anim: NumberAnimation {
        target: root.target
        property: "contentY"
        duration: 200
        easing.type: Easing.BezierSpline
        easing.bezierCurve: Motion.easeOut
        onFinished: root.fastToEnd = false
    }
}
