import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Shop

// One feature of a plan: a blue check when supported, a cross in the error colour when
// not, then its text, which wraps.
Item {
    id: root
    property ColorScheme scheme: Theme.scheme
    property string text
    property bool supported: true
    // The mark and the first line share a centre line, whichever is taller.
    readonly property real firstLine: Math.min(label.implicitHeight, label.lineHeight)
    implicitHeight: Math.max(mark.y + mark.height, label.y + label.implicitHeight)
    Icon {
        id: mark
        objectName: "featureMark"
        y: Math.max(0, (root.firstLine - height) / 2)
        icon: root.supported ? Icons.check : Icons.close
        size: 20
        color: root.supported ? ShopRules.brand : root.scheme.error
    }
    M3Text {
        id: label
        objectName: "featureText"
        x: mark.width + 8
        y: Math.max(0, (mark.height - root.firstLine) / 2)
        width: root.width - x
        wrapMode: Text.Wrap
        textStyle: "bodyMedium"
        color: root.scheme.onSurface
        text: root.text
    }
}
