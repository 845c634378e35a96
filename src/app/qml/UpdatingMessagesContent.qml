import QtQuick
import Quorvel.Widgets

// The updates that failed: one row per entry (label over message), divided, then Confirm.
CommonDialog {
    id: root
    property var spec: ({})
    title: spec.title ?? ""
    content: ListView {
        objectName: "updatingMessages"
        width: parent ? parent.width : 300
        height: Math.min(contentHeight, 200)
        clip: true
        model: root.spec.messages ?? []
        delegate: Column {
            width: ListView.view.width
            topPadding: 8
            bottomPadding: 8
            M3Text { width: parent.width; textStyle: "titleMedium"; text: modelData.label; color: root.scheme.onSurface; elide: Text.ElideRight }
            M3Text { width: parent.width; textStyle: "bodyMedium"; text: modelData.message; color: root.scheme.onSurfaceVariant; wrapMode: Text.Wrap }
            Rectangle { width: parent.width; height: 1; color: root.scheme.outlineVariant; visible: index < ListView.view.count - 1 }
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
