import QtQuick
import Quorvel.Widgets

// The frame every dashboard card shares: a plain card of a fixed number of grid rows,
// with an optional header (label, icon and trailing items) above the card's body.
CommonCard {
    id: frame
    property int rows: 1
    property string label
    property string iconName
    // Items at the header's end (the speed text, an info button).
    property list<Item> trailing
    default property alias cardBody: bodyHolder.data
    type: "plain"
    // A call, not a property: naming the text scale makes the height follow it.
    implicitHeight: (Theme.textScale, Theme.getWidgetHeight(rows))

    // Named, not left to the default property, which this type turns to the body.
    content: Item {
        width: frame.availableWidth
        height: frame.availableHeight
        InfoHeader {
            id: header
            width: parent.width
            visible: frame.label.length > 0
            scheme: frame.scheme
            bottomPadding: 0
            info: ({ label: frame.label, icon: frame.iconName })
            actions: frame.trailing
        }
        Item {
            id: bodyHolder
            objectName: "cardBody"
            anchors.top: header.visible ? header.bottom : parent.top
            anchors.bottom: parent.bottom
            width: parent.width
        }
    }
}
