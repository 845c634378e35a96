import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets
import Quorvel.Views.Tools

// Picks a new palette colour, starting at the current primary colour, fully opaque.
// Closes with the colour as an ARGB number, or none. By keyboard: Tab walks the picker,
// Cancel and Confirm; on the picker the arrows move the point in the square (saturation
// across, value up and down) and Page Up / Page Down turn the ring; Enter confirms unless
// Cancel has the focus, and Escape closes without a colour.
CommonDialog {
    id: dialog
    objectName: "paletteDialog"
    property real startColor: ToolsRules.defaultPrimaryColor
    property color picked: ToolsRules.color(startColor)
    function tr(key) {
        return (DialogTexts.revision, DialogTexts.tr(key))
    }
    function confirm() {
        closeWith(ToolsRules.argb(dialog.picked))
    }
    // One keyboard step of the picker; hue in degrees, the others in 0..1, alpha kept.
    function step(dHue, dSaturation, dValue) {
        const c = dialog.picked
        const hue = ((c.hsvHue < 0 ? 0 : c.hsvHue) * 360 + dHue + 360) % 360
        const clamp = v => Math.max(0, Math.min(1, v))
        dialog.picked = Qt.hsva(hue / 360, clamp(c.hsvSaturation + dSaturation), clamp(c.hsvValue + dValue), c.a)
    }
    title: tr("palette")
    // Key events reach the dialog only from inside it: it takes the focus (without a ring)
    // once open, and the first Tab goes on to the picker.
    onOpened: forceActiveFocus()
    Keys.onReturnPressed: confirm()
    Keys.onEnterPressed: confirm()

    content: Column {
        spacing: 0
        Item { width: 1; height: 8 }
        T.Control {
            id: pickerStop
            objectName: "palettePicker"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 250
            height: 250
            focusPolicy: Qt.TabFocus
            padding: 0
            Keys.onPressed: event => {
                const fine = 0.05
                switch (event.key) {
                case Qt.Key_Left: dialog.step(0, -fine, 0); break
                case Qt.Key_Right: dialog.step(0, fine, 0); break
                case Qt.Key_Up: dialog.step(0, 0, fine); break
                case Qt.Key_Down: dialog.step(0, 0, -fine); break
                case Qt.Key_PageUp: dialog.step(10, 0, 0); break
                case Qt.Key_PageDown: dialog.step(-10, 0, 0); break
                default: return
                }
                event.accepted = true
            }
            contentItem: Palette {
                id: palette
                color: dialog.picked
                onColorChanged: dialog.picked = color
            }
            FocusRing {
                scheme: dialog.scheme
                shapeRadius: 125
                shown: pickerStop.visualFocus
            }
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
            onClicked: dialog.confirm()
        }
    ]
}
