import QtQuick
import Quorvel.Widgets

// The home screen of the navigator until the home page module is linked.
Rectangle {
    color: Theme.scheme.surface
    M3Text {
        anchors.centerIn: parent
        textStyle: "titleLarge"
        text: "Quorvel"
        color: Theme.scheme.onSurface
    }
}
