import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Proxies
import Quorvel.L10n

// A card's delay: a bolt to start a test, a spinner while it runs, then the result in
// its colour class. One label-small line high.
Item {
    id: box
    objectName: "delayText"
    property var delay: null
    property bool alignRight: false
    readonly property int level: ProxiesRules.delayLevel(delay)
    readonly property int line: Theme.measure.labelSmallHeight
    signal test()

    height: line

    Item {
        id: bolt
        objectName: "delayBolt"
        visible: box.level === 0
        width: box.line
        height: box.line
        anchors.verticalCenter: parent.verticalCenter
        x: box.alignRight ? box.width - width : 0
        Icon {
            anchors.fill: parent
            icon: Icons.bolt
            size: box.line
            color: ProxiesRules.accent
        }
        TapHandler { onTapped: box.test() }
    }
    Rectangle {
        objectName: "delaySpinner"
        visible: box.level === 1
        width: box.line - 2
        height: width
        radius: width / 2
        color: "transparent"
        border.width: 2
        border.color: ProxiesRules.accent
        anchors.verticalCenter: parent.verticalCenter
        x: box.alignRight ? box.width - width : 0
        RotationAnimator on rotation { from: 0; to: 360; duration: 1000; loops: Animation.Infinite; running: parent.visible }
        Rectangle { width: 4; height: 4; radius: 2; color: ProxiesRules.accent; x: parent.width / 2 - 2; y: -1 }
    }
    M3Text {
        objectName: "delayValue"
        visible: box.level >= 2
        anchors.fill: parent
        textStyle: "labelSmall"
        horizontalAlignment: box.alignRight ? Text.AlignRight : Text.AlignLeft
        text: ProxiesRules.delayText(box.delay, L10n.tr("timeout"))
        color: ProxiesRules.delayColor(box.level)
        maximumLineCount: 1
        TapHandler { onTapped: box.test() }
    }
}
