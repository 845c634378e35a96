import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets
import Quorvel.Views.Shop

// One feature of a plan: a blue check when supported, a cross in the error colour when
// not, then its text, which wraps.
RowLayout {
    id: root
    property ColorScheme scheme: Theme.scheme
    property string text
    property bool supported: true
    spacing: 8
    Icon {
        objectName: "featureMark"
        Layout.alignment: Qt.AlignTop
        icon: root.supported ? Icons.check : Icons.close
        size: 20
        color: root.supported ? ShopRules.brand : root.scheme.error
    }
    M3Text {
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        textStyle: "bodyMedium"
        color: root.scheme.onSurface
        text: root.text
    }
}
