import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets
import Quorvel.Views.Overrides

// Adds or edits an added rule: the type (picked from the added-rule types), the content,
// the target (typed or picked) and, for the types that take them, the two flags. Confirm
// (or Enter in the content) checks the fields and closes with the rule; the caller stores it.
CommonDialog {
    id: dialog
    /// The rule under edit as a map of its fields, or null to add one.
    property var rule: null
    property var draft: OverrideRules.draftFor(rule ?? {})
    property string contentError
    property string targetError

    function setDraft(fields) {
        const next = Object.assign({}, draft)
        for (const key in fields)
            next[key] = fields[key]
        draft = next
    }
    function submit() {
        setDraft({ content: contentField.text, target: targetField.text })
        const check = OverrideRules.checkDraft(draft)
        contentError = check.contentError
        targetError = check.targetError
        if (contentError.length > 0 || targetError.length > 0)
            return
        closeWith(OverrideRules.submit(draft, rule ?? {}))
    }
    function pickType() {
        BaseNavigator.showDialog(dialog, optionsComponent, { blur: false, props: {
            title: (DialogTexts.revision, DialogTexts.tr("ruleName")),
            options: OverrideRules.addedRuleActions(),
            value: draft.action,
            textBuilder: action => OverrideRules.keyword(action) } }).then(action => {
                if (action !== undefined && action !== null)
                    dialog.setDraft({ action: action, content: contentField.text, target: targetField.text })
            })
    }

    objectName: "ruleDialog"
    title: (DialogTexts.revision, DialogTexts.tr(rule ? "editRule" : "addRule"))
    onOpened: typeButton.forceActiveFocus()

    Component { id: optionsComponent; OptionsDialog {} }

    content: ColumnLayout {
        spacing: 0
        FilledTonalButton {
            id: typeButton
            objectName: "typeButton"
            scheme: dialog.scheme
            text: OverrideRules.keyword(dialog.draft.action)
            onClicked: dialog.pickType()
        }
        Item { implicitHeight: 24 }
        OutlinedTextField {
            id: contentField
            objectName: "contentField"
            Layout.fillWidth: true
            scheme: dialog.scheme
            label: (DialogTexts.revision, DialogTexts.tr("content"))
            text: dialog.draft.content
            errorText: dialog.contentError
            validateOnInteraction: false
            onSubmitted: dialog.submit()
            onTextChanged: dialog.contentError = ""
        }
        Item { implicitHeight: 24 }
        RowLayout {
            spacing: 4
            OutlinedTextField {
                id: targetField
                objectName: "targetField"
                Layout.preferredWidth: 200
                scheme: dialog.scheme
                label: (DialogTexts.revision, DialogTexts.tr("ruleTarget"))
                text: dialog.draft.target
                errorText: dialog.targetError
                validateOnInteraction: false
                onSubmitted: dialog.submit()
                onTextChanged: dialog.targetError = ""
            }
            CommonIconButton {
                objectName: "targetMenuButton"
                scheme: dialog.scheme
                iconName: Icons.expandMore
                Accessible.name: (DialogTexts.revision, DialogTexts.tr("ruleTarget"))
                onClicked: targetMenu.visible = !targetMenu.visible
            }
        }
        CommonPopupMenu {
            id: targetMenu
            objectName: "targetMenu"
            visible: false
            scheme: dialog.scheme
            Layout.maximumHeight: 250
            items: OverrideRules.targetEntries().map(entry => ({
                label: entry,
                onPressed: () => { targetField.text = entry; targetMenu.visible = false }
            }))
        }
        Item { implicitHeight: 20; visible: OverrideRules.hasParams(dialog.draft.action) }
        RowLayout {
            objectName: "flagCards"
            visible: OverrideRules.hasParams(dialog.draft.action)
            spacing: 8
            Repeater {
                model: [{ key: "src", label: "sourceIp" }, { key: "noResolve", label: "noResolve" }]
                delegate: CommonCard {
                    required property var modelData
                    objectName: "flag_" + modelData.key
                    scheme: dialog.scheme
                    radius: 8
                    padding: 8
                    isSelected: dialog.draft[modelData.key] === true
                    Accessible.name: flagText.text
                    Accessible.checked: isSelected
                    onClicked: {
                        const fields = { content: contentField.text, target: targetField.text }
                        fields[modelData.key] = !isSelected
                        dialog.setDraft(fields)
                    }
                    M3Text {
                        id: flagText
                        textStyle: "bodyMedium"
                        text: (DialogTexts.revision, DialogTexts.tr(modelData.label))
                        color: dialog.scheme.onSurface
                    }
                }
            }
        }
        Item { implicitHeight: 20 }
    }

    actions: [
        DialogButton {
            objectName: "confirmButton"
            text: (DialogTexts.revision, DialogTexts.tr("confirm"))
            onClicked: dialog.submit()
        }
    ]
}
