import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Settings

// One port of the port dialog: filled from the dialog's snapshot of the stored values, judged against all five.
OutlinedTextField {
    id: field
    required property int index
    required property string labelKey
    required property Item dialog

    objectName: labelKey + "Field"
    width: parent ? parent.width : implicitWidth
    visible: index === 0 || dialog.showMore
    label: (DialogTexts.revision, DialogTexts.tr(labelKey))
    validator: text => SettingsRules.port(index, dialog.texts())
    enterSubmits: true
    onSubmitted: dialog.submit()
    text: dialog.initial[index] === undefined ? "" : String(dialog.initial[index])
}
