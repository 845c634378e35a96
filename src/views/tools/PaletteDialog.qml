import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Tools

// Picks a new palette colour, starting at the current primary colour, fully opaque.
// Closes with the colour as an ARGB number, or none.
CommonDialog {
    id: dialog
    objectName: "paletteDialog"
    property real startColor: ToolsRules.defaultPrimaryColor
    property color picked: ToolsRules.color(startColor)
    function tr(key) {
        return (DialogTexts.revision, DialogTexts.tr(key))
    }
    title: tr("palette")

    content: Column {
        spacing: 0
        Item { width: 1; height: 8 }
        Palette {
            id: palette
            objectName: "palettePicker"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 250
            height: 250
            color: dialog.picked
            onColorChanged: dialog.picked = color
        }
        Item { width: 1; height: 24 }
        PrimaryColorBox {
            id: box
            anchors.horizontalCenter: parent.horizontalCenter
            primaryColor: dialog.picked
            CommonFilledButton {
                objectName: "pickedColor"
                scheme: box.scheme
                compact: true
                focusPolicy: Qt.NoFocus
                text: Theme.hex(dialog.picked)
            }
        }
    }
    actions: [
        DialogButton {
            objectName: "cancelButton"
            text: dialog.tr("cancel")
            onClicked: dialog.closeWith(undefined)
        },
        DialogButton {
            objectName: "confirmButton"
            text: dialog.tr("confirm")
            onClicked: dialog.closeWith(ToolsRules.argb(dialog.picked))
        }
    ]
}
