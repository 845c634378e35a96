import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets

// A global rule with its switch for one profile: the rule line (two lines at most, all
// of it in a tooltip on a long press) and a switch; a press on the row flips it.
CommonCard {
    id: row
    required property string ruleId
    required property string line
    required property bool isEnabled
    required property int position
    signal changeRequested(bool value)

    readonly property string cornerKind: ["start", "middle", "end", "single"][position] ?? "middle"
    readonly property bool roundTop: cornerKind === "start" || cornerKind === "single"
    readonly property bool roundBottom: cornerKind === "end" || cornerKind === "single"

    objectName: "ruleSwitch_" + ruleId
    type: "filled"
    topLeftRadius: roundTop ? 24 : 0
    topRightRadius: roundTop ? 24 : 0
    bottomLeftRadius: roundBottom ? 24 : 0
    bottomRightRadius: roundBottom ? 24 : 0
    Accessible.name: line
    Accessible.checked: isEnabled
    onClicked: changeRequested(!isEnabled)

    RowLayout {
        x: 16
        width: row.width - 32
        height: row.height
        spacing: 16
        TooltipText {
            Layout.fillWidth: true
            textStyle: "bodyMedium"
            fontWeight: Font.Medium
            mono: true
            wrapMode: Text.WrapAnywhere
            maximumLineCount: 2
            text: row.line
            color: row.scheme.onSurface
        }
        CommonSwitch {
            objectName: "switch"
            scheme: row.scheme
            checked: row.isEnabled
            onToggled: row.changeRequested(checked)
        }
    }
    Rectangle {
        visible: !row.roundBottom
        x: 14
        y: row.height - 1
        width: row.width - 28
        height: 1
        color: row.scheme.outlineVariant
    }
}
