import QtQuick
import Quorvel.Widgets

// The label of one physical key on a filled card that does nothing when pressed.
CommonCard {
    id: box
    property string label
    type: "filled"
    tappable: false
    focusPolicy: Qt.NoFocus
    implicitWidth: text.implicitWidth + 24
    implicitHeight: text.implicitHeight + 24

    M3Text {
        id: text
        objectName: "keyLabel"
        x: 12
        y: 12
        scheme: box.scheme
        font.pixelSize: Math.round(16 * Theme.textScale)
        color: box.scheme.onSurface
        text: box.label
    }
}
