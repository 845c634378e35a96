import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets

// A choice chip for one invite code: outlined, or filled with the secondary
// container and a check mark while selected.
T.AbstractButton {
    id: control
    property ColorScheme scheme: Theme.scheme
    property bool selected: false
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    implicitHeight: 32
    implicitWidth: row.implicitWidth + 24
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    background: RoundedBox {
        radius: 8
        color: control.selected ? control.scheme.secondaryContainer : "transparent"
        borderColor: control.selected ? "transparent" : control.scheme.outlineVariant
        borderWidth: control.selected ? 0 : 1
        StateLayer {
            radius: 8
            stateColor: control.scheme.onSurfaceVariant
            hovered: control.hovered
            pressed: control.pressed
            focused: control.visualFocus
        }
        FocusRing { scheme: control.scheme; shapeRadius: 8; shown: control.visualFocus }
    }
    contentItem: Item {
        implicitWidth: row.implicitWidth
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            Icon {
                visible: control.selected
                anchors.verticalCenter: parent.verticalCenter
                icon: Icons.check
                size: 18
                color: control.scheme.onSecondaryContainer
            }
            M3Text {
                objectName: "codeChipText"
                anchors.verticalCenter: parent.verticalCenter
                textStyle: "labelLarge"
                text: control.text
                color: control.selected ? control.scheme.onSecondaryContainer : control.scheme.onSurfaceVariant
            }
        }
    }
}
