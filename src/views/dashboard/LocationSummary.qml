import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets
import Quorvel.Views.Dashboard

// Where the traffic leaves: a spinner while the public IP is checked, "重试" in red when the
// check found nothing, else the flag and the country. Any tap checks again.
T.AbstractButton {
    id: control
    property ColorScheme scheme: Theme.scheme
    required property bool loading
    required property bool hasLocation
    required property string locationText
    objectName: "locationSummary"
    implicitWidth: 190
    implicitHeight: Math.max(32, label.implicitHeight + 8)
    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    Accessible.name: hasLocation ? locationText : "重试"

    background: Item {
        StateLayer {
            radius: 8
            stateColor: control.scheme.onSurface
            hovered: control.hovered
            pressed: control.pressed
            focused: control.visualFocus
        }
        FocusRing {
            scheme: control.scheme
            shapeRadius: 8
            shown: control.visualFocus
        }
    }
    contentItem: Item {
        ArcSpinner {
            objectName: "locationSpinner"
            anchors.centerIn: parent
            visible: control.loading
        }
        Row {
            anchors.centerIn: parent
            spacing: 4
            visible: !control.loading && !control.hasLocation
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                icon: Icons.error
                size: 18
                color: DashboardRules.error
            }
            M3Text {
                objectName: "locationRetry"
                anchors.verticalCenter: parent.verticalCenter
                textStyle: "bodyLarge"
                fontWeight: Font.Bold
                color: DashboardRules.error
                text: "重试"
            }
        }
        EmojiText {
            id: label
            objectName: "locationText"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width)
            visible: !control.loading && control.hasLocation
            horizontalAlignment: Text.AlignHCenter
            maximumLineCount: 1
            elide: Text.ElideRight
            textStyle: "bodyLarge"
            fontWeight: Font.Black
            color: control.scheme.onSurface
            plainText: control.locationText
        }
    }
}
