import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets
import Quorvel.Views.Shop

// A failed load: a large wifi-off mark, the message in bold and a "重试" button.
Item {
    id: root
    property ColorScheme scheme: Theme.scheme
    property string message
    signal retry()

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 16
        Icon {
            Layout.alignment: Qt.AlignHCenter
            icon: Icons.wifi
            size: 56
            color: root.scheme.outline
        }
        M3Text {
            objectName: "errorMessage"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textStyle: "titleMedium"
            fontWeight: Font.Bold
            color: root.scheme.onSurface
            text: root.message
        }
        BrandButton {
            objectName: "retryButton"
            Layout.alignment: Qt.AlignHCenter
            iconName: Icons.refresh
            text: "重试"
            onClicked: root.retry()
        }
    }
}
