import QtQuick
import Quorvel.Widgets

// A long-press target that shrinks its content to 95 % while the long press lasts.
Item {
    id: root
    default property alias content: holder.data
    property bool shrunk: false
    signal longPressed()
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        anchors.fill: parent
        scale: root.shrunk ? 0.95 : 1
        Behavior on scale {
            NumberAnimation { duration: 200; easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.easeOut }
        }
    }
    TapHandler {
        onLongPressed: { root.shrunk = true; root.longPressed() }
        onPressedChanged: if (!pressed) root.shrunk = false
    }
}
