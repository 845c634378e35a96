import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets

// Edits one text. Closes with the text (Submit, or Enter in the field) once the validator
// accepts it, with `resetValue` (Reset, without validation), or with none (Cancel, barrier).
// Reset stands in place of Cancel when a reset value is given and the text differed from
// it when the dialog opened; typing does not switch it.
CommonDialog {
    id: dialog
    property string value
    property string suffixText
    property string labelText
    property var resetValue: undefined
    property string hintText
    property var validator: null
    // "onUserInteraction" or "onUnfocus"
    property string validateMode: "onUserInteraction"
    readonly property bool showsReset: resetValue !== undefined && resetValue !== null && value !== resetValue
    readonly property alias field: field

    function submit() {
        if (!field.validate())
            return
        dialog.closeWith(field.text)
    }
    function resetToDefault() {
        if (resetValue === undefined || resetValue === null)
            return
        dialog.closeWith(resetValue)
    }

    content: OutlinedTextField {
        id: field
        objectName: "inputField"
        focus: true
        text: dialog.value
        label: dialog.labelText
        hint: dialog.hintText
        suffix: dialog.suffixText
        validator: dialog.validator
        validateOnInteraction: dialog.validateMode !== "onUnfocus"
        maxLines: 5
        enterSubmits: true
        onSubmitted: dialog.submit()
    }

    actions: [
        DialogButton {
            objectName: dialog.showsReset ? "resetButton" : "cancelButton"
            // The choice is made once, when the dialog is built.
            Component.onCompleted: text = dialog.showsReset ? (DialogTexts.revision, DialogTexts.tr("reset"))
                                                            : (DialogTexts.revision, DialogTexts.tr("cancel"))
            onClicked: objectName === "resetButton" ? dialog.resetToDefault() : dialog.closeWith(undefined)
        },
        DialogButton {
            objectName: "submitButton"
            text: (DialogTexts.revision, DialogTexts.tr("submit"))
            onClicked: dialog.submit()
        }
    ]
    onOpened: field.input.forceActiveFocus()
}
