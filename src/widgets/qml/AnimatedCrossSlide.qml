import QtQuick
import Quorvel.Widgets

// Two children that slide and fade across each other while the box resizes: the second
// comes in from the right (its own width) as the first leaves to the left. A linear t runs
// over `duration`; the first child shows 1 − firstCurve(t), the second secondCurve(t).
// Switching back midway reverses from where it is. The child not shown takes no input.
Item {
    id: root
    property Item firstChild: null
    property Item secondChild: null
    property bool showSecond: false
    property int duration: 250
    property string firstCurve: "linear"
    property string secondCurve: "easeOut"
    property real t: showSecond ? 1 : 0
    readonly property real firstValue: 1 - Motion.at(firstCurve, t)
    readonly property real secondValue: Motion.at(secondCurve, t)
    // The second child is on top while running forward or done, the first otherwise.
    readonly property bool secondOnTop: showSecond
    readonly property Item topChild: secondOnTop ? secondChild : firstChild
    property bool ready: false

    implicitWidth: topChild ? topChild.implicitWidth : 0
    implicitHeight: topChild ? topChild.implicitHeight : 0
    clip: true
    Behavior on implicitWidth { enabled: root.ready; NumberAnimation { duration: root.duration } }
    Behavior on implicitHeight { enabled: root.ready; NumberAnimation { duration: root.duration } }
    Behavior on t { enabled: root.ready; NumberAnimation { duration: root.duration * Math.abs((root.showSecond ? 1 : 0) - root.t) + 0 } }
    Component.onCompleted: ready = true

    function place() {
        if (firstChild) {
            firstChild.parent = root
            firstChild.x = Qt.binding(() => (root.firstValue - 1) * root.firstChild.width)
            firstChild.opacity = Qt.binding(() => root.firstValue)
            firstChild.z = Qt.binding(() => root.secondOnTop ? 0 : 1)
            firstChild.enabled = Qt.binding(() => !root.secondOnTop)
        }
        if (secondChild) {
            secondChild.parent = root
            secondChild.x = Qt.binding(() => (1 - root.secondValue) * root.secondChild.width)
            secondChild.opacity = Qt.binding(() => root.secondValue)
            secondChild.z = Qt.binding(() => root.secondOnTop ? 1 : 0)
            secondChild.enabled = Qt.binding(() => root.secondOnTop)
        }
    }
    onFirstChildChanged: place()
    onSecondChildChanged: place()
}
