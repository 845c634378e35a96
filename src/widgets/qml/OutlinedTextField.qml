import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets

// An outlined text field (corner radius 4) with a floating label, a hint, a suffix and the
// error text under it. It grows from minLines to maxLines and then scrolls. With
// enterSubmits, Enter emits submitted() instead of starting a new line. `validator`
// (text → error text or nothing) runs on every edit once the user has typed
// (validateOnInteraction) or when the field loses focus, and always through validate().
// `allowedCharacters` (a pattern one character must match) and `maximumLength` keep the
// text as typed or pasted in bounds: what they refuse never enters the field.
FocusScope {
    id: field
    property ColorScheme scheme: Theme.scheme
    property alias text: input.text
    property string label
    property string hint
    property string suffix
    property var validator: null
    property bool validateOnInteraction: true
    property int minLines: 1
    property int maxLines: 1
    property bool enterSubmits: true
    property string errorText: ""
    property bool interacted: false
    property var allowedCharacters: null
    property int maximumLength: 0
    readonly property alias input: input
    signal submitted()

    function validate() {
        errorText = validator ? (validator(input.text) ?? "") : ""
        return errorText.length === 0
    }

    implicitWidth: 280
    implicitHeight: box.height + (errorLine.visible ? errorLine.implicitHeight + 4 : 0)

    readonly property real lineHeight: Theme.typeScale.bodyLarge.line
    readonly property bool floating: input.activeFocus || input.text.length > 0
    readonly property color accent: errorText.length > 0 ? scheme.error : scheme.primary

    Item {
        id: box
        width: parent.width
        height: Math.min(Math.max(input.contentHeight, field.lineHeight * field.minLines), field.lineHeight * field.maxLines) + 32
        RoundedBox {
            anchors.fill: parent
            radius: 4
            exponent: 2
            borderWidth: input.activeFocus || field.errorText.length > 0 ? 2 : 1
            borderColor: input.activeFocus || field.errorText.length > 0 ? field.accent : field.scheme.outline
        }
        // The label sits on the outline when floating, with the dialog's colour behind it.
        Rectangle {
            visible: field.floating && field.label.length > 0
            x: 12
            y: -1
            width: floatingLabel.implicitWidth + 8
            height: 3
            color: field.scheme.surfaceContainerHigh
        }
        M3Text {
            id: floatingLabel
            x: 16
            y: field.floating ? -implicitHeight / 2 : 16
            textStyle: field.floating ? "bodySmall" : "bodyLarge"
            text: field.label
            color: field.errorText.length > 0 ? field.scheme.error : (input.activeFocus ? field.scheme.primary : field.scheme.onSurfaceVariant)
        }
        Flickable {
            id: flick
            x: 16
            y: 16
            width: parent.width - 32 - (suffixText.visible ? suffixText.implicitWidth + 8 : 0)
            height: parent.height - 32
            contentWidth: width
            contentHeight: input.contentHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            function ensureVisible(r) {
                if (contentY >= r.y)
                    contentY = r.y
                else if (contentY + height <= r.y + r.height)
                    contentY = r.y + r.height - height
            }
            T.TextArea {
                id: input
                objectName: "fieldInput"
                width: flick.width
                // Follows its text: left to itself the area kept the height of the first
                // layout, and the glyphs of a larger text scale were cut at it.
                height: Math.max(implicitHeight, contentHeight + topPadding + bottomPadding)
                padding: 0
                wrapMode: TextEdit.Wrap
                color: field.scheme.onSurface
                selectionColor: Theme.withAlpha(field.scheme.primary, 0.4)
                selectedTextColor: field.scheme.onSurface
                font.family: Theme.textFamily
                font.pixelSize: Theme.typeScale.bodyLarge.size
                inputMethodHints: Qt.ImhUrlCharactersOnly
                focus: true
                onCursorRectangleChanged: flick.ensureVisible(cursorRectangle)
                // Any change after the field was built counts as interaction (typing, paste,
                // or the owner setting the text), as a form that validates on interaction has it.
                property bool built: false
                Component.onCompleted: built = true
                // Drops the refused characters, the cursor staying after what it followed;
                // true when the text was changed (its own change has then run this handler).
                function keepAllowed() {
                    const pattern = field.allowedCharacters
                    if (!pattern && field.maximumLength <= 0)
                        return false
                    const allowed = ch => !pattern || ch.search(pattern) === 0
                    let kept = ""
                    let cursor = 0
                    let at = 0
                    for (const ch of text) {
                        if (allowed(ch) && (field.maximumLength <= 0 || kept.length < field.maximumLength)) {
                            kept += ch
                            if (at < cursorPosition)
                                cursor = kept.length
                        }
                        at += ch.length
                    }
                    if (kept === text)
                        return false
                    text = kept
                    cursorPosition = cursor
                    return true
                }
                onTextChanged: {
                    if (keepAllowed())
                        return
                    if (built)
                        field.interacted = true
                    if (field.interacted && field.validateOnInteraction)
                        field.validate()
                }
                onActiveFocusChanged: {
                    if (!activeFocus && !field.validateOnInteraction)
                        field.validate()
                }
                function enter(event) {
                    event.accepted = field.enterSubmits
                    if (field.enterSubmits)
                        field.submitted()
                }
                Keys.onReturnPressed: event => enter(event)
                Keys.onEnterPressed: event => enter(event)
                // A text area keeps Tab as text; in a form field, however many lines it
                // wraps to, it must lead on, or the keyboard is caught in the first field.
                function leave(event, forward) {
                    const next = input.nextItemInFocusChain(forward)
                    if (next && next !== input)
                        next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
                    event.accepted = true
                }
                Keys.onTabPressed: event => leave(event, true)
                Keys.onBacktabPressed: event => leave(event, false)
                M3Text {
                    visible: input.text.length === 0 && field.floating && field.hint.length > 0
                    textStyle: "bodyLarge"
                    text: field.hint
                    color: field.scheme.onSurfaceVariant
                }
            }
        }
        M3Text {
            id: suffixText
            visible: field.suffix.length > 0
            anchors.right: parent.right
            anchors.rightMargin: 16
            y: 16
            textStyle: "bodyLarge"
            text: field.suffix
            color: field.scheme.onSurfaceVariant
        }
    }
    M3Text {
        id: errorLine
        objectName: "fieldError"
        visible: field.errorText.length > 0
        y: box.height + 4
        x: 16
        width: parent.width - 32
        textStyle: "bodySmall"
        text: field.errorText
        color: field.scheme.error
        wrapMode: Text.Wrap
        elide: Text.ElideNone
    }
}
