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
