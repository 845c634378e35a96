import QtQuick
import Quorvel.Widgets

// Holds the application's back-navigation block (BackDispatcher.blocked) from the first frame
// after it is shown (and `active`) until it is removed or turned off.
Item {
    id: block
    property bool active: true
    property bool held: false
    readonly property bool wanted: active && visible

    function sync() {
        if (wanted && !held) {
            BackDispatcher.block()
            held = true
        } else if (!wanted && held) {
            BackDispatcher.unblock()
            held = false
        }
    }
    onWantedChanged: Qt.callLater(sync)
    Component.onCompleted: Qt.callLater(sync)
    Component.onDestruction: if (held) BackDispatcher.unblock()
}
