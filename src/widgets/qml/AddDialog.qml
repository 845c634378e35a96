import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets

// Edits one text, or a key and a value. `keyField` and `valueField` are {label, value,
// validator}; without a key field the dialog closes with the value text, with one with
// [key, value]. Empty texts are refused with "{label} cannot be empty" after the field's
// own check. Confirm (or Enter in the value field) closes it; only the barrier or a back
// closes it with none.
CommonDialog {
    id: dialog
    property var keyField: null
    property var valueField: ({ label: "", value: "" })
    readonly property bool hasKey: keyField !== null && keyField !== undefined
    readonly property alias keyInput: keyInput
    readonly property alias valueInput: valueInput

    function confirm() {
        const keyOk = !hasKey || keyInput.validate()
        const valueOk = valueInput.validate()
        if (!keyOk || !valueOk)
            return
        dialog.closeWith(hasKey ? [keyInput.text, valueInput.text] : valueInput.text)
    }

    content: ColumnLayout {
        spacing: 16
        OutlinedTextField {
            id: keyInput
            objectName: "keyField"
            Layout.fillWidth: true
            visible: dialog.hasKey
            focus: dialog.hasKey
            text: dialog.hasKey ? (dialog.keyField.value ?? "") : ""
            label: dialog.hasKey ? (dialog.keyField.label ?? "") : ""
            maxLines: 3
            enterSubmits: false
            validator: text => DialogTexts.fieldError(dialog.hasKey && dialog.keyField.validator ? (dialog.keyField.validator(text) ?? "") : "",
                                                      text, "key")
        }
        OutlinedTextField {
            id: valueInput
            objectName: "valueField"
            Layout.fillWidth: true
            focus: !dialog.hasKey
            text: dialog.valueField.value ?? ""
            label: dialog.valueField.label ?? ""
            maxLines: 3
            enterSubmits: true
            validator: text => DialogTexts.fieldError(dialog.valueField.validator ? (dialog.valueField.validator(text) ?? "") : "",
                                                      text, "value")
            onSubmitted: dialog.confirm()
        }
    }

    actions: [
        DialogButton {
            objectName: "confirmButton"
            text: (DialogTexts.revision, DialogTexts.tr("confirm"))
            onClicked: dialog.confirm()
        }
    ]
    onOpened: (hasKey ? keyInput : valueInput).input.forceActiveFocus()
}
