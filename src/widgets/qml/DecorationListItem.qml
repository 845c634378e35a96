import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets

// A grouped row drawn as a filled card: the ends of its group ("start", "end", "single")
// round their outer corners by 24; a divider (indented 14) follows every row but the
// last of its group, an invalid one, and the copy being dragged (which is flat and inert).
// The title takes one line; when the width cuts it, a long press shows it whole.
CommonCard {
    id: control
    property string position: "middle"
    property bool dragged: false
    property string title
    property string subtitle
    property Component leading: null
    property Component trailingItem: null
    property real minVerticalPadding: 6
    readonly property bool roundTop: position === "start" || position === "single"
    readonly property bool roundBottom: position === "end" || position === "single"

    type: "filled"
    tappable: !dragged
    flat: dragged
    topLeftRadius: roundTop ? 24 : 0
    topRightRadius: roundTop ? 24 : 0
    bottomLeftRadius: roundBottom ? 24 : 0
    bottomRightRadius: roundBottom ? 24 : 0
    implicitHeight: Math.max(54, row.implicitHeight + 2 * minVerticalPadding)

    RowLayout {
        id: row
        x: 16
        width: control.width - 32
        height: Math.max(54, implicitHeight + 2 * control.minVerticalPadding)
        spacing: 16
        Loader { active: control.leading !== null; visible: active; sourceComponent: control.leading }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            TooltipText {
                objectName: "decorationTitle"
                Layout.fillWidth: true
                textStyle: "bodyLarge"
                text: control.title
                color: control.isInvalid ? control.scheme.error : control.scheme.onSurface
            }
            M3Text {
                Layout.fillWidth: true
                visible: control.subtitle.length > 0
                textStyle: "bodyMedium"
                text: control.subtitle
                color: control.foregroundColor
            }
        }
        Loader { active: control.trailingItem !== null; visible: active; sourceComponent: control.trailingItem }
    }
    Rectangle {
        objectName: "divider"
        visible: !control.isInvalid && !control.dragged && !control.roundBottom
        x: 14
        y: control.height - 1
        width: control.width - 28
        height: 1
        color: control.scheme.outlineVariant
    }
}
