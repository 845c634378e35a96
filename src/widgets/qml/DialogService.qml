pragma Singleton
import QtQuick
import Quorvel.Widgets

// Shows a dialog above the window that holds `context` and returns its PendingResult,
// which settles with the value the dialog closes with, or with none (undefined) when it
// is dismissed. The application's global state shows its dialogs through here as well.
QtObject {
    id: service
    property Component resultComponent: Component { PendingResult {} }

    function rootOf(item) {
        let root = item
        while (root && root.parent)
            root = root.parent
        return root
    }
    // `dialog` is a Component (or URL) of a DialogFrame; `props` its initial properties.
    function showCommonDialog(context, dialog, props) {
        const root = rootOf(context)
        const component = typeof dialog === "string" ? Qt.createComponent(dialog) : dialog
        // The result belongs to the window, not the dialog: callbacks chained on it still
        // run after the dialog has gone.
        const result = service.resultComponent.createObject(root || service)
        const initial = Object.assign({}, props || {}, { result: result })
        const popup = root ? component.createObject(root, initial) : null
        if (!popup) {
            console.warn("DialogService: the dialog could not be made", component.errorString ? component.errorString() : "")
            result.resolve(undefined)
            return result
        }
        // The dialog goes once it has faded out.
        popup.closed.connect(() => Qt.callLater(() => popup.destroy()))
        popup.open()
        return popup.result
    }
    // A message dialog: settles with true (confirm), false (cancel) or none (dismissed).
    function showMessage(context, text, title, cancelText, confirmText, cancelable) {
        const props = { text: text, cancelable: cancelable === undefined ? true : cancelable }
        if (title)
            props.title = title
        if (cancelText)
            props.cancelText = cancelText
        if (confirmText)
            props.confirmText = confirmText
        return showCommonDialog(context, "qrc:/Quorvel/Widgets/MessageDialog.qml", props)
    }
}
