import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets
import Quorvel.Views.Tools

// Records one key combination for an action: every key event goes to the recorder while
// the dialog is open (none reaches the application, Escape included). Closes with
// { confirm: entry } or { remove: true }; a dismissal closes with none.
CommonDialog {
    id: dialog
    objectName: "hotKeyRecorder"
    required property var entry
    function tr(key) {
        return (DialogTexts.revision, DialogTexts.tr(key))
    }

    title: tr(ToolsRules.actionTitleKey(entry.action))

    HotKeyRecorderState {
        id: recorder
        entry: dialog.entry
        active: dialog.visible
    }
    readonly property alias recorder: recorder

    content: Item {
        height: recorder.hasKey ? keys.implicitHeight : prompt.implicitHeight
        M3Text {
            id: prompt
            objectName: "pressKeyboard"
            width: parent.width
            visible: !recorder.hasKey
            wrapMode: Text.Wrap
            scheme: dialog.scheme
            textStyle: "titleMedium"
            color: dialog.scheme.onSurface
            text: dialog.tr("pressKeyboard")
        }
        Flow {
            id: keys
            objectName: "recordedKeys"
            width: parent.width
            visible: recorder.hasKey
            spacing: 8
            Repeater {
                model: recorder.modifierLabels
                KeyboardKeyBox {
                    required property string modelData
                    scheme: dialog.scheme
                    label: modelData
                }
            }
            Item {
                visible: recorder.modifierLabels.length > 0
                width: plus.implicitWidth
                height: keyBox.height
                M3Text {
                    id: plus
                    objectName: "plusSign"
                    anchors.verticalCenter: parent.verticalCenter
                    scheme: dialog.scheme
                    textStyle: "titleMedium"
                    color: dialog.scheme.onSurface
                    text: "+"
                }
            }
            KeyboardKeyBox {
                id: keyBox
                objectName: "keyBox"
                scheme: dialog.scheme
                label: recorder.keyLabel
            }
        }
    }
    actions: [
        DialogButton {
            objectName: "removeButton"
            focusPolicy: Qt.NoFocus
            text: dialog.tr("remove")
            onClicked: dialog.closeWith({ remove: true })
        },
        Item { implicitWidth: 8; implicitHeight: 1 },
        DialogButton {
            objectName: "confirmButton"
            focusPolicy: Qt.NoFocus
            text: dialog.tr("confirm")
            onClicked: dialog.closeWith({ confirm: recorder.value })
        }
    ]
}
