import QtQuick
import Quorvel.Widgets

// Small check badge: a 16-px check with 4 of padding on an inverse-primary circle.
RoundedBox {
    property ColorScheme scheme: Theme.scheme
    width: 24
    height: 24
    radius: 12
    exponent: 2
    color: scheme.inversePrimary
    Behavior on color { ColorAnimation { duration: 200 } }
    Icon {
        anchors.centerIn: parent
        icon: Icons.check
        size: 16
        color: parent.scheme.onPrimaryContainer
    }
}
