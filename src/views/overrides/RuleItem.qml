import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets
import Quorvel.Views.Overrides

// One rule in a rule list: the type and its payload on the left, the target on the
// right in its colour (an info button first when the list cannot vouch for it), and the
// selection check box. A press selects while the list is selecting, else it edits.
CommonCard {
    id: row
    required property string ruleId
    required property var rule
    required property string typeName
    required property string payload
    required property string target
    required property bool invalid
    required property int tone
    required property bool selected
    required property int position
    property bool isSelecting: false
    property bool dragged: false
    /// Room on the left before the texts (a drag handle sits there in reorderable lists).
    property real leadingSpace: 16
    signal selectToggled()
    signal editRequested()

    readonly property string cornerKind: ["start", "middle", "end", "single"][position] ?? "middle"
    readonly property bool roundTop: cornerKind === "start" || cornerKind === "single"
    readonly property bool roundBottom: cornerKind === "end" || cornerKind === "single"
    readonly property color targetColor: [OverrideRules.directColor(scheme.primary),
                                          OverrideRules.rejectColor(scheme.primary),
                                          scheme.tertiary, scheme.error][tone] ?? scheme.tertiary

    objectName: "rule_" + ruleId
    type: "filled"
    isSelected: selected
    isInvalid: invalid
    flat: dragged
    topLeftRadius: roundTop ? 24 : 0
    topRightRadius: roundTop ? 24 : 0
    bottomLeftRadius: roundBottom ? 24 : 0
    bottomRightRadius: roundBottom ? 24 : 0
    Accessible.name: typeName + " " + payload + " " + target

    // Rows in the middle of a list (and a carried row) have square corners: they are a
    // plain rectangle, since the card's shader box costs every pixel of every row in
    // sight a signed-distance sum, which a software-drawn window cannot afford for a long
    // list. The first and last rows keep the rounded box.
    background: Item {
        id: back
        readonly property bool square: row.flat || !(row.roundTop || row.roundBottom)
        readonly property bool outlined: !row.flat && row.outlineColor.a > 0
        Rectangle {
            objectName: "squareBackground"
            anchors.fill: parent
            visible: back.square
            color: row.backgroundColor
            border.color: row.outlineColor
            border.width: back.outlined ? 1 : 0
        }
        RoundedBox {
            objectName: "roundedBackground"
            anchors.fill: parent
            visible: !back.square
            color: row.backgroundColor
            borderColor: row.outlineColor
            borderWidth: back.outlined ? 1 : 0
            topLeftRadius: row.topLeftRadius
            topRightRadius: row.topRightRadius
            bottomRightRadius: row.bottomRightRadius
            bottomLeftRadius: row.bottomLeftRadius
        }
        StateLayer {
            topLeftRadius: back.square ? 0 : row.topLeftRadius
            topRightRadius: back.square ? 0 : row.topRightRadius
            bottomRightRadius: back.square ? 0 : row.bottomRightRadius
            bottomLeftRadius: back.square ? 0 : row.bottomLeftRadius
            stateColor: row.foregroundColor
            hovered: row.hovered
            pressed: row.pressed
            focused: row.visualFocus
        }
        FocusRing {
            scheme: row.scheme
            shapeRadius: back.square ? 0 : row.radius
            topLeftRadius: !back.square && row.topLeftRadius > 0 ? row.topLeftRadius + outset : 0
            topRightRadius: !back.square && row.topRightRadius > 0 ? row.topRightRadius + outset : 0
            bottomRightRadius: !back.square && row.bottomRightRadius > 0 ? row.bottomRightRadius + outset : 0
            bottomLeftRadius: !back.square && row.bottomLeftRadius > 0 ? row.bottomLeftRadius + outset : 0
            shown: row.visualFocus
        }
    }
    onClicked: isSelecting ? selectToggled() : editRequested()

    RowLayout {
        x: row.leadingSpace
        width: row.width - row.leadingSpace - 8
        height: row.height
        spacing: 8
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            M3Text {
                objectName: "typeText"
                Layout.fillWidth: true
                textStyle: "bodyLarge"
                mono: true
                elide: Text.ElideRight
                text: row.typeName
                color: row.invalid ? row.scheme.error : row.scheme.onSurface
            }
            TooltipText {
                objectName: "payloadText"
                Layout.fillWidth: true
                textStyle: "bodyMedium"
                mono: true
                elide: Text.ElideRight
                text: row.payload
                color: Theme.withAlpha(row.scheme.onSurface, 0.6)
            }
        }
        CommonIconButton {
            objectName: "infoButton"
            visible: row.invalid
            compact: true
            iconName: Icons.info
            iconColor: row.scheme.error
            Accessible.name: OverrideRules.invalidMessage(row.rule)
            onClicked: BaseNavigator.showDialog(row, infoDialog, { props: {
                title: (DialogTexts.revision, DialogTexts.tr("tip")),
                text: (DialogTexts.revision, OverrideRules.invalidMessage(row.rule)) } })
        }
        M3Text {
            objectName: "targetText"
            Layout.maximumWidth: row.width * 0.4
            visible: row.target.length > 0
            textStyle: "bodyMedium"
            mono: true
            elide: Text.ElideRight
            text: row.target
            color: row.targetColor
        }
        CommonCheckBox {
            objectName: "selectBox"
            scheme: row.scheme
            checked: row.selected
            Accessible.name: (DialogTexts.revision, DialogTexts.tr("selectAll"))
            onToggled: row.selectToggled()
        }
    }
    Rectangle {
        visible: !row.invalid && !row.dragged && !row.roundBottom
        x: 14
        y: row.height - 1
        width: row.width - 28
        height: 1
        color: row.scheme.outlineVariant
    }
    Component { id: infoDialog; MessageDialog { cancelable: false } }
}
