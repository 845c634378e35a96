import QtQuick
import Quorvel.Widgets

// Animated replacement of its content: when `sourceComponent` changes, the old content
// goes out while the new one comes in (300 ms). `mode`:
//   "fade"              fade in (ease-out) over fade out (ease-in), centred;
//   "fadeThrough"       the old fades out first, then the new fades in while growing from 0.92;
//   "fadeRotationScale" the new turns the last 72° into place, grows from nothing with an
//                       overshoot (ease-out-back) and goes from 0.6 to full opacity.
Item {
    id: root
    property Component sourceComponent: null
    property string mode: "fade"
    property int duration: 300
    readonly property Item item: current ? current.item : null
    property Loader current: null
    implicitWidth: current && current.item ? current.item.implicitWidth : 0
    implicitHeight: current && current.item ? current.item.implicitHeight : 0

    function place(loader) {
        loader.z = 1
        if (current) {
            current.z = 0
            current.progress = 1
            current.out = true
        }
        loader.out = false
        loader.progress = 0
        loader.sourceComponent = sourceComponent
        current = loader
    }
    onSourceComponentChanged: place(current === a ? b : a)

    component Slot: Loader {
        id: slot
        property real progress: 1
        property bool out: false
        anchors.centerIn: parent
        readonly property real t: root.mode === "fadeThrough"
            ? (out ? Math.min(1, progress / 0.35) : Math.max(0, (progress - 0.35) / 0.65)) : progress
        opacity: {
            if (root.mode === "fadeRotationScale")
                return out ? 1 - Motion.at("easeInBack", t) * 0.4 : 0.6 + 0.4 * Motion.at("easeOutBack", t)
            return out ? 1 - Motion.at("easeIn", t) : Motion.at("easeOut", t)
        }
        scale: {
            if (root.mode === "fadeRotationScale")
                return out ? 1 - Motion.at("easeInBack", t) : Motion.at("easeOutBack", t)
            if (root.mode === "fadeThrough" && !out)
                return 0.92 + 0.08 * Motion.at("decelerate", t)
            return 1
        }
        rotation: root.mode === "fadeRotationScale" ? (out ? 0 : -72 * (1 - Motion.at("easeOutBack", t))) : 0
        NumberAnimation on progress {
            id: run
            running: false
            to: 1
            duration: root.duration
        }
        onProgressChanged: if (progress === 1 && out) sourceComponent = null
        onLoaded: { progress = 0; run.restart() }
        onOutChanged: if (out) { progress = 0; run.restart() }
    }
    Slot { id: a }
    Slot { id: b }
}
