import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Proxies
import Quorvel.L10n

// A card's delay: a bolt to start a test, a spinner while it runs, then the result in
// its colour class. One label-small line high. The box is the card's single-test
// button for the keyboard too: Enter or Space starts a test unless one runs, and the
// ring surrounds the mark that is shown (the bolt, the spinner or the result).
Item {
    id: box
    objectName: "delayText"
    property var delay: null
    property bool alignRight: false
    property ColorScheme scheme: Theme.scheme
    readonly property int level: ProxiesRules.delayLevel(delay)
    readonly property int line: Theme.measure.labelSmallHeight
    signal test()

    height: line
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: L10n.tr("delayTest")
    Accessible.onPressAction: press()

    function press() {
        if (box.level !== 1)
            box.test()
    }
    Keys.onSpacePressed: press()
    Keys.onReturnPressed: press()
    Keys.onEnterPressed: press()

    // The bolt glyph itself rather than an Icon: no wrapper item and no drawn-outline
    // child for each card of a long grid.
    Text {
        id: bolt
        objectName: "delayBolt"
        visible: box.level === 0
        width: box.line
        height: box.line
        anchors.verticalCenter: parent.verticalCenter
        x: box.alignRight ? box.width - width : 0
        text: Icons.bolt
        font.family: Theme.iconFamily
        font.pixelSize: box.line
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        renderType: Text.QtRendering
        color: ProxiesRules.accent
        TapHandler { onTapped: box.test() }
    }
    // Made only while a test runs: most cards of a long grid never show it.
    Loader {
        active: box.level === 1
        width: box.line - 2
        height: width
        anchors.verticalCenter: parent.verticalCenter
        x: box.alignRight ? box.width - width : 0
        sourceComponent: Rectangle {
            objectName: "delaySpinner"
            radius: width / 2
            color: "transparent"
            border.width: 2
            border.color: ProxiesRules.accent
            RotationAnimator on rotation { from: 0; to: 360; duration: 1000; loops: Animation.Infinite; running: true }
            Rectangle { width: 4; height: 4; radius: 2; color: ProxiesRules.accent; x: parent.width / 2 - 2; y: -1 }
        }
    }
    M3Text {
        id: value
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
    // Made only while the box has the keyboard's focus, so the cards of a long grid
    // carry no ring of their own.
    Loader {
        active: box.activeFocus
        readonly property real markWidth: box.level >= 2 ? Math.min(value.contentWidth, box.width) : box.line
        x: box.alignRight ? box.width - markWidth : 0
        width: markWidth
        height: box.line
        sourceComponent: FocusRing {
            scheme: box.scheme
            shapeRadius: 4
            shown: true
        }
    }
}
