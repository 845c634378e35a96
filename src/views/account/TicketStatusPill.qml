import QtQuick
import Quorvel.Widgets

// A ticket's state as a pill: "已关闭" in the muted text colour, "已回复" and
// "待回复" in the primary colour.
Rectangle {
    id: root
    property ColorScheme scheme: Theme.scheme
    property string text
    property bool closed: false
    readonly property color tone: closed ? scheme.onSurfaceVariant : scheme.primary
    implicitWidth: label.implicitWidth + 20
    implicitHeight: label.implicitHeight + 8
    radius: height / 2
    color: Theme.withAlpha(tone, 0.12)
    M3Text {
        id: label
        objectName: "pillText"
        anchors.centerIn: parent
        textStyle: "labelMedium"
        fontWeight: Font.Bold
        color: root.tone
        text: root.text
    }
}
