import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets

// The toast card of ToastHost: the current toast at the top end of the host (at most
// 500 wide), fading in on each new toast; a horizontal swipe dismisses it, its button
// dismisses it and runs the action.
Item {
    id: slot
    // The layer the card lies in.
    required property ToastHost host
    x: 12
    y: host.topOffset + 8
    width: host.width - 24
    height: card.visible ? card.height : 0
    Behavior on height { NumberAnimation { duration: 100 } }

    RoundedBox {
        id: card
        objectName: "toastCard"
        property string toastId: host.feed ? host.feed.toastId : ""
        visible: host.showing
        width: Math.min(slot.width, 500)
        height: Math.max(54, row.implicitHeight + 16)
        x: slot.width - width + drag.offset
        radius: 14
        exponent: 2
        color: Theme.scheme.surfaceContainerHigh
        opacity: visible ? 1 : 0
        onToastIdChanged: { fade.restart(); drag.offset = 0 }
        // The card is made for the first toast: it fades in as every later one does.
        Component.onCompleted: if (toastId !== "") fade.restart()
        NumberAnimation { id: fade; target: card; property: "opacity"; from: 0; to: 1; duration: 150 }

        RowLayout {
            id: row
            anchors.verticalCenter: parent.verticalCenter
            x: 16
            width: parent.width - 32
            spacing: 16
            M3Text {
                objectName: "toastText"
                Layout.fillWidth: true
                textStyle: "labelLarge"
                color: Theme.scheme.onSurfaceVariant
                maximumLineCount: 3
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                text: host.feed ? host.feed.text : ""
            }
            FilledTonalButton {
                objectName: "toastAction"
                visible: host.feed !== null && (host.feed.actionLabel ?? "") !== ""
                text: host.feed ? (host.feed.actionLabel ?? "") : ""
                onClicked: host.feed.trigger(card.toastId)
            }
        }
        MouseArea {
            id: drag
            property real offset: 0
            property real startX: 0
            anchors.fill: parent
            z: -1
            onPressed: (mouse) => startX = mouse.x
            onPositionChanged: (mouse) => offset = mouse.x - startX
            onReleased: {
                if (Math.abs(offset) > card.width / 3)
                    host.feed.cancel(card.toastId)
                offset = 0
            }
        }
    }
}
