import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quorvel.Widgets

// One ticket of the list, tappable as a whole: the subject and its state, then the
// level, the last change and a chevron.
T.AbstractButton {
    id: card
    property ColorScheme scheme: Theme.scheme
    required property var ticketId
    required property string subject
    required property string levelText
    required property string stateText
    required property bool closed
    required property string dateText
    objectName: "ticketCard_" + ticketId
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
            spacing: 10
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                M3Text {
                    objectName: "ticketSubject"
                    Layout.fillWidth: true
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    textStyle: "titleMedium"
                    fontWeight: Font.Bold
                    color: card.scheme.onSurface
                    text: card.subject
                }
                TicketStatusPill {
                    objectName: "ticketState"
                    scheme: card.scheme
                    text: card.stateText
                    closed: card.closed
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                MiniInfo {
                    objectName: "ticketLevel"
                    Layout.maximumWidth: implicitWidth
                    Layout.fillWidth: true
                    scheme: card.scheme
                    iconName: Icons.bolt
                    text: card.levelText
                }
                MiniInfo {
                    objectName: "ticketDate"
                    Layout.fillWidth: true
                    scheme: card.scheme
                    iconName: Icons.schedule
                    text: card.dateText
                }
                Icon { icon: Icons.chevronRight; size: 20; color: card.scheme.onSurfaceVariant }
            }
        }
    }
}
