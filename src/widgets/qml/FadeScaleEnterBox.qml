import QtQuick
import Quorvel.Widgets

// One-time entrance: over 300 ms (ease-in-out) the target becomes opaque within the
// first 30 % and grows from 0.7 to full size along the decelerate curve. It plays once,
// when the box is created; later binding changes do not replay it.
Item {
    id: root
    property bool enabled: true
    default property alias content: holder.data
    property real progress: enabled ? 0 : 1
    readonly property real eased: Motion.at("easeInOut", progress)
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        anchors.fill: parent
        opacity: Math.min(1, root.eased / 0.3)
        scale: 0.7 + 0.3 * Motion.at("decelerate", root.eased)
    }
    NumberAnimation on progress { running: root.enabled; from: 0; to: 1; duration: 300 }
}
