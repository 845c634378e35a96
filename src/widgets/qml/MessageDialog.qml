import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets

// A question or a notice: closes with true (confirm), false (cancel, only when cancelable)
// or none (barrier, back). The text is selectable and scrolls within 200.
CommonDialog {
    id: dialog
    property string text
    property string cancelText
    property string confirmText
    property bool cancelable: true
    title: (DialogTexts.revision, DialogTexts.tr("tip"))

    content: Flickable {
        height: Math.min(200, message.implicitHeight)
        contentHeight: message.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        TextEdit {
            id: message
            objectName: "messageText"
            width: parent.width
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            text: dialog.text
            color: dialog.scheme.onSurfaceVariant
            font.family: Theme.textFamily
            font.pixelSize: Theme.typeScale.bodyMedium.size
        }
    }
    actions: [
        DialogButton {
            objectName: "cancelButton"
            visible: dialog.cancelable
            text: dialog.cancelText.length > 0 ? dialog.cancelText : (DialogTexts.revision, DialogTexts.tr("cancel"))
            onClicked: dialog.closeWith(false)
        },
        DialogButton {
            objectName: "confirmButton"
            text: dialog.confirmText.length > 0 ? dialog.confirmText : (DialogTexts.revision, DialogTexts.tr("confirm"))
            onClicked: dialog.closeWith(true)
        }
    ]
}
