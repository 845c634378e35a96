import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Gate

// Shown while the gate restores or finishes a sign-in: logo, spinner, app name, status
// line and description, centred on white.
Rectangle {
    id: root
    property string statusText
    property string appName: "Quorvel"
    property string appDescription
    color: AuthRules.page
    Column {
        anchors.centerIn: parent
        width: parent.width - 72
        AuthLogo { size: 86; anchors.horizontalCenter: parent.horizontalCenter }
        Item { width: 1; height: 22 }
        AuthSpinner { objectName: "loadingSpinner"; anchors.horizontalCenter: parent.horizontalCenter; strokeWidth: 2.8 }
        Item { width: 1; height: 22 }
        M3Text {
            objectName: "loadingAppName"
            visible: root.appName.length > 0
            width: parent.width
            text: root.appName
            textStyle: "titleLarge"
            fontWeight: Font.ExtraBold
            color: AuthRules.accent
            horizontalAlignment: Text.AlignHCenter
        }
        Item { visible: root.appName.length > 0; width: 1; height: 8 }
        M3Text {
            objectName: "loadingStatus"
            width: parent.width
            text: root.statusText
            textStyle: "bodyMedium"
            fontWeight: Font.DemiBold
            color: Theme.withAlpha(AuthRules.accent, 0.88)
            horizontalAlignment: Text.AlignHCenter
        }
        Item { visible: root.appDescription.length > 0; width: 1; height: 8 }
        M3Text {
            objectName: "loadingDescription"
            visible: root.appDescription.length > 0
            width: parent.width
            text: root.appDescription
            textStyle: "bodyMedium"
            fontWeight: Font.DemiBold
            color: AuthRules.hint
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }
}
