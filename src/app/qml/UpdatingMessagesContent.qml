import QtQuick
import Quorvel.Widgets

// The updates that failed: one row per entry (label over message), divided, then Confirm.
CommonDialog {
    id: root
    property var spec: ({})
    title: spec.title ?? ""
    content: ListView {
        id: list
        objectName: "updatingMessages"
        width: parent ? parent.width : 300
        height: Math.min(contentHeight, 200)
        clip: true
        model: root.spec.messages ?? []
        delegate: Column {
            // By the list's id: a delegate being destroyed as the dialog closes has no
            // attached view any more.
            width: list.width
            topPadding: 8
            bottomPadding: 8
            M3Text { width: parent.width; textStyle: "titleMedium"; text: modelData.label; color: root.scheme.onSurface; elide: Text.ElideRight }
            M3Text { width: parent.width; textStyle: "bodyMedium"; text: modelData.message; color: root.scheme.onSurfaceVariant; wrapMode: Text.Wrap }
            Rectangle { width: parent.width; height: 1; color: root.scheme.outlineVariant; visible: index < list.count - 1 }
        }
    }
    actions: [
        DialogButton {
            objectName: "confirmButton"
            text: qsTr("Confirm")
            onClicked: BaseNavigator.pop(root, true)
        }
    ]
}
