import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quorvel.Widgets

// One notice, tappable as a whole: the title with its date at the right, and a
// summary of at most three lines.
T.AbstractButton {
    id: card
    property ColorScheme scheme: Theme.scheme
    required property int index
    required property string title
    required property string dateText
    required property string summary
    objectName: "noticeCard_" + index
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    implicitHeight: column.implicitHeight + 28
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    background: RoundedBox {
        radius: 16
        color: card.scheme.surfaceContainerLow
        borderColor: card.scheme.outlineVariant
        borderWidth: 1
        StateLayer {
            radius: 16
            stateColor: card.scheme.onSurface
            hovered: card.hovered
            pressed: card.pressed
            focused: card.visualFocus
        }
        FocusRing { scheme: card.scheme; shapeRadius: 16; shown: card.visualFocus }
    }
    contentItem: Item {
        ColumnLayout {
            id: column
            x: 16
            y: 14
            width: card.width - 32
            spacing: 8
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                M3Text {
                    objectName: "noticeTitle"
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    textStyle: "titleMedium"
                    fontWeight: Font.Black
                    color: card.scheme.onSurface
                    text: card.title
                }
                M3Text {
                    objectName: "noticeDate"
                    Layout.alignment: Qt.AlignTop
                    visible: card.dateText.length > 0
                    textStyle: "bodySmall"
                    color: card.scheme.onSurfaceVariant
                    text: card.dateText
                }
            }
            M3Text {
                objectName: "noticeSummary"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                color: card.scheme.onSurfaceVariant
                text: card.summary
            }
        }
    }
}
