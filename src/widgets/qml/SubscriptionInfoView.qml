import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets

// Subscription usage under a profile: a 6-px bar of used ÷ total on a primary-15 % track,
// then "used / total · expiry" in label medium at 80 %. Nothing without a quota.
ColumnLayout {
    id: root
    property ColorScheme scheme: Theme.scheme
    property real upload: 0
    property real download: 0
    property real total: 0
    property real expire: 0
    readonly property var line: Theme.subscriptionLine(upload, download, total, expire)
    visible: line.visible
    spacing: 0
    RoundedBox {
        objectName: "usageTrack"
        Layout.fillWidth: true
        Layout.preferredHeight: 6
        radius: 3
        exponent: 2
        color: Theme.opacity(root.scheme.primary, 15)
        RoundedBox {
            objectName: "usageBar"
            width: parent.width * root.line.progress
            height: parent.height
            radius: 3
            exponent: 2
            color: root.scheme.primary
        }
    }
    M3Text {
        objectName: "usageText"
        Layout.topMargin: 8
        Layout.bottomMargin: 4
        textStyle: "labelMedium"
        text: root.line.text
        color: Theme.opacity(root.scheme.onSurface, 80)
    }
}
