import QtQuick
import Quorvel.Widgets

// A value that runs from `from` to `to` along the tab bar's critically damped spring
// when restarted; `value` holds the present place (start it at its resting value).
QtObject {
    id: root
    property real from: 0
    property real to: 1
    property real value: 0
    property real elapsed: 0
    // How long the spring runs before it counts as settled (TabBarGeometry.springSettleSeconds).
    property real settleSeconds: 0.6
    readonly property bool running: clock.running
    function restart() {
        clock.restart()
    }
    onElapsedChanged: value = from + (to - from) * Motion.springAt(elapsed)
    property NumberAnimation clock: NumberAnimation {
        target: root
        property: "elapsed"
        from: 0
        to: root.settleSeconds
        duration: root.settleSeconds * 1000
        onFinished: root.value = root.to
    }
}
