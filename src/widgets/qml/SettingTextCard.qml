import QtQuick
import Quorvel.Widgets

// Option tile with text only.
CommonCard {
    id: control
    property string label
    padding: 12
    M3Text { textStyle: "bodyMedium"; text: control.label; color: control.foregroundColor }
}
