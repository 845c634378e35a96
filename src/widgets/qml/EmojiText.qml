import QtQuick
import Quorvel.Widgets

// Plain text unless it holds emoji; then rich text whose emoji runs use the colour
// emoji face, so flags and pictographs show in colour beside Roboto.
M3Text {
    property string plainText
    readonly property string richText: Theme.emojiRichText(plainText)
    text: richText.length > 0 ? richText : plainText
    textFormat: richText.length > 0 ? Text.RichText : Text.PlainText
}
