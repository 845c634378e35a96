import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets

// A failed load: the friendly text centred and a "重试" button.
Item {
    id: root
    property ColorScheme scheme: Theme.scheme
    property string message
    signal retry()

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 16
        M3Text {
            objectName: "errorMessage"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textStyle: "titleMedium"
            fontWeight: Font.Bold
            color: root.scheme.onSurfaceVariant
            text: root.message
        }
        AccountButton {
            objectName: "retryButton"
            Layout.alignment: Qt.AlignHCenter
            scheme: root.scheme
            iconName: Icons.refresh
            text: "重试"
            onClicked: root.retry()
        }
    }
}
