import QtQuick
import Quorvel.Widgets

// A message dialog: the title, the message as selectable rich text (an address
// underlined in the primary colour), Cancel (closes with false) and Confirm (true).
CommonDialog {
    id: root
    property var spec: ({})
    title: spec.title ?? ""
    content: TextEdit {
        objectName: "messageText"
        width: parent ? parent.width : 300
        readOnly: true
        selectByMouse: true
        wrapMode: TextEdit.Wrap
        textFormat: TextEdit.RichText
        color: root.scheme.onSurfaceVariant
        font.family: Theme.textFamily
        font.pixelSize: Math.round(14 * Theme.textScale)
        text: root.richText(root.spec.spans ?? [])
    }
    function escapeHtml(s) {
        return String(s).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
                        .replace(/\n/g, "<br/>")
    }
    function richText(spans) {
        let out = ""
        for (const span of spans) {
            const t = escapeHtml(span.text)
            if (span.style === "link")
                out += "<span style=\"text-decoration: underline; color: " + root.scheme.primary + "\">" + t + "</span>"
            else if (span.style === "headlineSmall")
                out += "<span style=\"font-size: " + Math.round(24 * Theme.textScale) + "px\">" + t + "</span>"
            else
                out += t
        }
        return out
    }
    actions: [
        DialogButton {
            objectName: "cancelButton"
            visible: root.spec.cancelable !== false
            text: root.spec.cancelText ? root.spec.cancelText : qsTr("Cancel")
            onClicked: BaseNavigator.pop(root, false)
        },
        DialogButton {
            objectName: "confirmButton"
            text: root.spec.confirmText ? root.spec.confirmText : qsTr("Confirm")
            onClicked: BaseNavigator.pop(root, true)
        }
    ]
}
