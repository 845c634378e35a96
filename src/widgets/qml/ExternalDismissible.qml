import QtQuick
import Quorvel.Widgets

// A row that animates its own removal when `dismiss` turns true, then emits dismissed()
// so the owner drops it from its data. "normal": slides out to the right, collapsing
// from 30 % on; "resize": fades out by 60 % and collapses from 20 % on. 400 ms, once.
Item {
    id: root
    property bool dismiss: false
    property string effect: "normal"
    default property alias content: body.data
    property real progress: 0
    readonly property bool dismissing: run.running
    signal dismissed()

    function interval(t, a, b) { return Math.max(0, Math.min(1, (t - a) / (b - a))) }
    readonly property real slide: effect === "normal" ? Motion.at("fastOutSlowIn", interval(progress, 0, 1)) : 0
    readonly property real fade: effect === "resize" ? Motion.at("fastOutSlowIn", interval(progress, 0, 0.6)) : 0
    readonly property real sizeFactor: 1 - Motion.at("fastOutSlowIn", effect === "normal" ? interval(progress, 0.3, 1) : interval(progress, 0.2, 1))

    implicitWidth: body.childrenRect.width
    implicitHeight: body.childrenRect.height * sizeFactor
    clip: progress > 0

    Item {
        id: body
        width: root.width
        height: childrenRect.height
        y: -(height - root.implicitHeight) / 2
        x: root.slide * root.width
        opacity: 1 - root.fade
    }
    function start() {
        if (run.running || progress >= 1)
            return
        run.start()
    }
    onDismissChanged: if (dismiss) start()
    Component.onCompleted: if (dismiss) start()
    NumberAnimation {
        id: run
        target: root
        property: "progress"
        from: 0
        to: 1
        duration: 400
        onFinished: root.dismissed()
    }
}
