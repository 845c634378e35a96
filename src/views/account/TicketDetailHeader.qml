import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets
import Quorvel.Views.Account

// The ticket's subject (never cut) and state, its level and when it was opened.
Rectangle {
    id: root
    property ColorScheme scheme: Theme.scheme
    property TicketDetailState detail: null
    objectName: "detailHeader"
    implicitHeight: column.implicitHeight + 32
    radius: 16
    color: Theme.withAlpha(scheme.primary, 0.06)
    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 10
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            M3Text {
                objectName: "detailSubject"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                textStyle: "titleMedium"
                fontWeight: Font.Bold
                color: root.scheme.onSurface
                text: root.detail.subject
            }
            TicketStatusPill {
                objectName: "detailState"
                Layout.alignment: Qt.AlignTop
                scheme: root.scheme
                text: root.detail.stateText
                closed: root.detail.closed
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            MiniInfo {
                objectName: "detailLevel"
                Layout.maximumWidth: implicitWidth
                Layout.fillWidth: true
                scheme: root.scheme
                iconName: Icons.bolt
                text: root.detail.levelText
            }
            MiniInfo {
                objectName: "detailCreated"
                Layout.fillWidth: true
                scheme: root.scheme
                iconName: Icons.schedule
                text: root.detail.createdText
            }
        }
    }
}
