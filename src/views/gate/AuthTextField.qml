import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets
import Quorvel.Views.Gate

// The sign-in text field: hint inside the empty field (no floating label), outlined with
// corner radius 6, border 1.2 (1.4 focused) in the border grey, the accent or the error
// colour, and the error line under it. `validator` (text → error text or "") runs only
// through validate(): the sign-in forms check on submit, not while typing.
FocusScope {
    id: field
    property ColorScheme scheme: Theme.scheme
    property alias text: input.text
    property alias input: input
    property string hint
    property var validator: null
    property string errorText: ""
    property bool hidden: false
    property int inputHints: Qt.ImhNone
    // An item placed at the trailing end inside the field (eye button, send button).
    property Item trailing: null
    signal accepted()
    signal edited(string text)

    function validate() {
        errorText = validator ? (validator(input.text) ?? "") : ""
        return errorText.length === 0
    }

    readonly property int textSize: Math.round(16 * Theme.textScale)
    readonly property bool hasError: errorText.length > 0
    implicitWidth: 300
    implicitHeight: box.height + (errorLine.visible ? errorLine.implicitHeight + 6 : 0)

    Item {
        id: box
        width: parent.width
        // A long hint wraps inside the text's width and the field grows with it.
        height: Math.max(Math.max(input.implicitHeight, hintText.visible ? hintText.implicitHeight : 0) + 24, 50)
        RoundedBox {
            anchors.fill: parent
            radius: 6
            exponent: 2
            color: AuthRules.page
            borderWidth: input.activeFocus ? 1.4 : 1.2
            borderColor: field.hasError ? field.scheme.lightError : (input.activeFocus ? AuthRules.accent : AuthRules.border)
        }
        T.TextField {
            id: input
            objectName: "authInput"
            x: 15
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 30 - (field.trailing ? field.trailing.width + 4 : 0)
            padding: 0
            // The templates leave the size to a style; this one is the text's.
            implicitWidth: contentWidth
            implicitHeight: contentHeight
            color: AuthRules.fieldText
            selectionColor: Theme.withAlpha(AuthRules.accent, 0.3)
            selectedTextColor: AuthRules.fieldText
            font.family: Theme.textFamily
            font.pixelSize: field.textSize
            font.weight: Font.Medium
            echoMode: field.hidden ? TextInput.Password : TextInput.Normal
            inputMethodHints: field.inputHints
            focus: true
            cursorDelegate: Rectangle {
                width: 1.5
                color: AuthRules.accent
                visible: input.activeFocus && input.cursorVisible
            }
            onAccepted: field.accepted()
            onTextEdited: field.edited(text)
            M3Text {
                id: hintText
                objectName: "authHint"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                wrapMode: Text.Wrap
                elide: Text.ElideNone
                visible: input.text.length === 0
                text: field.hint
                font.pixelSize: field.textSize
                color: AuthRules.hint
            }
        }
        Item {
            id: trailingSlot
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            width: field.trailing ? field.trailing.width : 0
            height: field.trailing ? field.trailing.height : 0
            Component.onCompleted: if (field.trailing) field.trailing.parent = trailingSlot
        }
    }
    onTrailingChanged: if (trailing) trailing.parent = trailingSlot
    M3Text {
        id: errorLine
        objectName: "fieldError"
        visible: field.hasError
        y: box.height + 6
        x: 15
        width: parent.width - 30
        textStyle: "bodySmall"
        text: field.errorText
        color: field.scheme.lightError
        wrapMode: Text.Wrap
        elide: Text.ElideNone
    }
}
