import QtQuick
import Quorvel.Widgets
import Quorvel.Enums
import Quorvel.L10n
import Quorvel.Views.Dashboard

// The mode as a three-segment switch whose thumb, and a strip along the card's foot,
// take the mode's colour.
CardFrame {
    id: card
    required property DashboardCardsState cards
    objectName: "card_outboundModeV2"
    rows: 1
    readonly property var keys: ["rule", "global", "direct"]
    readonly property color modeColour: card.cards.mode === Enums.Mode.global ? Theme.darken3PrimaryContainer
        : card.cards.mode === Enums.Mode.direct ? card.scheme.tertiaryContainer : card.scheme.secondaryContainer
    readonly property color onContainerColour: card.cards.mode === Enums.Mode.global ? card.scheme.onPrimaryContainer
        : card.cards.mode === Enums.Mode.direct ? card.scheme.onTertiaryContainer : card.scheme.onSecondaryContainer
    // The matching on-container colour, unless it reads below 4.5:1 on the thumb: then
    // the surface's text or the surface itself, whichever reads. Set on every change of
    // its inputs: as a binding, its first value (black) was never taken again.
    property color onModeColour
    function refreshLabel() {
        onModeColour = DashboardRules.textColourOn(onContainerColour, card.scheme.onSurface, card.scheme.surface,
                                                   modeColour)
    }
    onModeColourChanged: refreshLabel()
    onOnContainerColourChanged: refreshLabel()
    Component.onCompleted: refreshLabel()

    CommonTabBar {
        objectName: "modeBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.margins: 8
        scheme: card.scheme
        segments: [Enums.Mode.rule, Enums.Mode.global, Enums.Mode.direct]
        textBuilder: value => L10n.tr(card.keys[value])
        groupValue: card.cards.mode
        thumbColor: card.modeColour
        selectedTextColor: card.onModeColour
        onValueChanged: value => card.cards.changeMode(value)
    }
    Rectangle {
        objectName: "modeStrip"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: Theme.ap(8)
        color: card.modeColour
        opacity: 0.5
    }
}
