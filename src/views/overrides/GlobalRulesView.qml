import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Overrides

// "Added rules": the global added rules, placed ahead of every standard-mode profile's own
// rules. Add, edit, reorder and delete; every change is stored at once. While rules are
// selected a back clears the selection instead of leaving.
BaseScaffold {
    id: page
    objectName: "globalRulesView"
    title: (DialogTexts.revision, DialogTexts.tr("addedRules"))
    actions: [
        CommonIconButton {
            objectName: "deleteButton"
            visible: list.selecting
            iconName: Icons.trash
            Accessible.name: (DialogTexts.revision, DialogTexts.tr("delete"))
            onClicked: list.confirmDelete()
        },
        CommonFilledButton {
            objectName: "selectAllButton"
            visible: list.selecting
            compact: true
            text: (DialogTexts.revision, DialogTexts.tr("selectAll"))
            onClicked: ruleModel.selectAll()
        },
        FilledTonalButton {
            objectName: "addButton"
            visible: !list.selecting
            compact: true
            text: (DialogTexts.revision, DialogTexts.tr("add"))
            onClicked: list.addOrUpdate(null)
        }
    ]

    AddedRulesModel { id: ruleModel }

    CommonPopScope {
        objectName: "selectionPopScope"
        active: ruleModel.selectedCount > 0
        popGuard: function() {
            ruleModel.clearSelection()
            return false
        }
    }
    NullStatus {
        objectName: "emptyRules"
        anchors.fill: parent
        visible: ruleModel.count === 0
        illustration: "rule"
        label: (DialogTexts.revision, DialogTexts.format("nullTip", DialogTexts.tr("rule")))
    }
    RuleListView {
        id: list
        objectName: "rulesList"
        anchors.fill: parent
        visible: ruleModel.count > 0
        scheme: page.scheme
        rules: ruleModel
        header: Item { height: 8 }
        footer: Item { height: 16 }
    }
}
