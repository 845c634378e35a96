import QtQuick
import Quorvel.Widgets

// Small check badge: a 16-px check with 4 of padding on an inverse-primary circle. The check
// keeps the icon's own colour: the scheme's on-primary-container is white in the light theme
// and would not stand out from the light inverse primary.
RoundedBox {
    id: badge
    property ColorScheme scheme: Theme.scheme
    width: 24
    height: 24
    radius: 12
    exponent: 2
    color: scheme.inversePrimary
    Behavior on color { ColorAnimation { duration: 200 } }
    Icon {
        anchors.centerIn: parent
        scheme: badge.scheme
        icon: Icons.check
        size: 16
    }
}
