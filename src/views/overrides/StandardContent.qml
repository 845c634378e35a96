import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Overrides

// The standard mode's head: "Added rules" with its actions, which follow the selection
// (delete and "Select all" while rules are selected, "Add" otherwise). The rows below it
// and the entry to the global rules' switches belong to the override screen's list.
InfoHeader {
    id: header
    required property RuleListView ruleList
    info: ({ label: (DialogTexts.revision, DialogTexts.tr("addedRules")) })

    // One child of the header's action row, which keeps its own spacing as the buttons come and go.
    Row {
        spacing: 4
        CommonIconButton {
            objectName: "deleteButton"
            visible: header.ruleList.selecting
            scheme: header.scheme
            iconName: Icons.trash
            Accessible.name: (DialogTexts.revision, DialogTexts.tr("delete"))
            onClicked: header.ruleList.confirmDelete()
        }
        CommonFilledButton {
            objectName: "selectAllButton"
            visible: header.ruleList.selecting
            scheme: header.scheme
            compact: true
            text: (DialogTexts.revision, DialogTexts.tr("selectAll"))
            onClicked: header.ruleList.rules.selectAll()
        }
        FilledTonalButton {
            objectName: "addButton"
            visible: !header.ruleList.selecting
            scheme: header.scheme
            compact: true
            text: (DialogTexts.revision, DialogTexts.tr("add"))
            onClicked: header.ruleList.addOrUpdate(null)
        }
    }
}
