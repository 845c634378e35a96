import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Proxies

// One proxy entry of one group: name, chips, description, delay and rate. A tap selects
// the entry 260 ms later; a second tap within that time selects it and asks to go back
// to the dashboard instead.
CommonCard {
    id: card
    objectName: "proxyCard_" + name

    required property string name
    required property string proxyType
    required property string desc
    required property var delay
    required property bool selected
    required property bool pinned
    required property string rate
    required property var chips
    required property string groupName
    required property int groupType
    required property int cardType // ProxyCardType: 0 expand, 1 shrink, 2 min

    // The current card of a grid that has the keyboard focus (the grid keeps it).
    property bool keyboardCurrent: false
    // Whether Tab stops at the card's delay button (a grid moves there itself).
    property bool delayTabStop: true
    readonly property alias delayButton: delayText
    readonly property var measure: Theme.measure
    readonly property bool computedGroup: groupType === 1 || groupType === 2

    signal choose(string name, bool pinned, bool backToDashboard)
    signal testDelay(string name)

    type: "plain"
    isSelected: selected
    radius: 14

    Timer {
        id: tapTimer
        interval: 260
        onTriggered: card.choose(card.name, card.pinned, false)
    }
    onClicked: {
        if (tapTimer.running) {
            tapTimer.stop()
            card.choose(card.name, card.pinned, true)
        } else {
            tapTimer.start()
        }
    }
    // A card handed from one row to another (a grid keeps its cards for reuse) takes
    // nothing along: a pending tap, the button's focus and the hover or press tint
    // end when it leaves, without the tint's fade.
    function clearState() {
        tapTimer.stop()
        delayText.focus = false
        stateAnimated = false
        // Disabled for a moment, the card lets go of a press it holds.
        tappable = false
        tappable = true
    }
    function restoreState() {
        stateAnimated = true
    }
    Keys.onReturnPressed: card.choose(card.name, card.pinned, false)
    Keys.onEnterPressed: card.choose(card.name, card.pinned, false)

    Column {
        id: column
        x: 12
        width: card.width - 24
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        spacing: 6

        EmojiText {
            objectName: "cardName"
            width: parent.width
            height: (card.cardType === 2 ? 1 : 2) * card.measure.bodyMediumHeight
            textStyle: "bodyMedium"
            plainText: card.name
            color: card.foregroundColor
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            maximumLineCount: card.cardType === 2 ? 1 : 2
            verticalAlignment: Text.AlignTop
        }
        ProxyMetaChips {
            objectName: "cardChips"
            width: parent.width
            height: card.measure.labelSmallHeight
            chips: card.chips
        }
        Item {
            objectName: "cardBottom"
            width: parent.width
            height: card.cardType === 0 ? Math.max(card.measure.bodySmallHeight, card.measure.labelSmallHeight)
                                        : card.measure.bodySmallHeight
            readonly property real flexWidth: (width - 8 - (card.rate.length > 0 ? rateText.width + 8 : 0)) / 2
            M3Text {
                objectName: "cardDesc"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.flexWidth
                textStyle: "bodySmall"
                text: card.desc
                color: Theme.opacity(card.foregroundColor, 80)
                maximumLineCount: 1
            }
            ProxyDelayText {
                id: delayText
                anchors.verticalCenter: parent.verticalCenter
                x: parent.flexWidth + 8
                width: parent.flexWidth
                delay: card.delay
                scheme: card.scheme
                activeFocusOnTab: card.delayTabStop
                alignRight: card.cardType !== 0
                onTest: card.testDelay(card.name)
            }
            M3Text {
                id: rateText
                objectName: "cardRate"
                visible: card.rate.length > 0
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width / 3)
                textStyle: "labelSmall"
                fontWeight: Font.DemiBold
                text: "⚡ " + card.rate
                color: ProxiesRules.rateColor
                maximumLineCount: 1
            }
        }
    }

    // On the background, so the ring never counts in the size of the card's content;
    // made only on the card the keyboard is on, so a long grid's cards carry none.
    Loader {
        parent: card.background
        anchors.fill: parent
        active: card.keyboardCurrent && !card.visualFocus && !delayText.activeFocus
        sourceComponent: FocusRing {
            scheme: card.scheme
            shapeRadius: card.radius
            shown: true
        }
    }

    // Made only on the pinned card of a computed group.
    Loader {
        active: card.computedGroup && card.pinned
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 8
        width: 20
        height: 20
        sourceComponent: Rectangle {
            objectName: "pinMark"
            radius: 10
            color: card.scheme.secondaryContainer
            Icon {
                anchors.centerIn: parent
                icon: Icons.check
                size: 12
                color: card.scheme.onSecondaryContainer
            }
        }
    }
}
