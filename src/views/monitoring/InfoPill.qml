import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Monitoring

// A one-line fact of a diagnostics panel: an icon and a text cut with an
// ellipsis, in the error colour when it reports a fault, else in the accent.
Item {
    id: root
    property ColorScheme scheme: Theme.scheme
    property string iconName: Icons.info
    property string text
    property bool error: false
    readonly property color tone: error ? scheme.error : MonitoringRules.diagnosticsAccent

    implicitHeight: Math.max(28, label.implicitHeight + 8)
    readonly property real naturalWidth: 16 + 6 + label.implicitWidth + 20
    implicitWidth: parent ? Math.min(naturalWidth, parent.width) : naturalWidth
    width: implicitWidth
    height: implicitHeight

    RoundedBox {
        anchors.fill: parent
        radius: height / 2
        exponent: 2
        color: Theme.withAlpha(root.tone, 0.12)
    }
    Row {
        id: row
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        Icon {
            id: glyph
            objectName: "pillIcon"
            anchors.verticalCenter: parent.verticalCenter
            icon: root.iconName
            size: 16
            color: root.tone
        }
        M3Text {
            id: label
            objectName: "pillText"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, Math.min(implicitWidth, root.width - 20 - glyph.width - row.spacing))
            textStyle: "labelMedium"
            text: root.text
            color: root.tone
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }
}
