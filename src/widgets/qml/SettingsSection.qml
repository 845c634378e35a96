import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets

// The standard settings section: an optional header, then the rows on one surface card
// (radius 14, inset 16), separated by dividers indented 56 from the start and 12 from
// the end; in the light theme the card casts a soft blue shadow. No rows: nothing at all.
ColumnLayout {
    id: root
    property ColorScheme scheme: Theme.scheme
    property string title
    property bool isFirst: false
    property bool separated: true
    default property alias rows: column.data
    readonly property bool hasRows: column.visibleChildren.length > 0
    spacing: 0
    visible: hasRows

    ListHeader {
        Layout.fillWidth: true
        visible: root.title.length > 0
        title: root.title
        isFirst: root.isFirst
        scheme: root.scheme
    }
    Item {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        implicitHeight: column.implicitHeight
        BoxShadow {
            objectName: "sectionShadow"
            anchors.fill: card
            visible: !root.scheme.dark
            cornerRadius: card.radius
            verticalOffset: 6
            // A blur of radius 18 with its usual deviation, (18 + 1) / 3.3333.
            deviation: 5.7
            color: "#1A2F8AF7"
        }
        RoundedBox {
            id: card
            anchors.fill: parent
            radius: 14
            color: root.scheme.surface
        }
        Column {
            id: column
            width: parent.width
        }
        Repeater {
            model: root.separated ? Math.max(0, column.visibleChildren.length - 1) : 0
            Rectangle {
                required property int index
                x: 56
                width: parent.width - 56 - 12
                height: 1
                y: column.visibleChildren[index].y + column.visibleChildren[index].height
                color: root.scheme.outlineVariant
            }
        }
    }
}
