import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets

// The account pages' button: filled in the primary colour, tonal, or outlined, with
// an optional leading icon; while `busy` a small spinner takes the icon's place (the
// label's place when there is no icon) and the button takes no clicks.
T.Button {
    id: control
    property ColorScheme scheme: Theme.scheme
    property string iconName: ""
    property bool busy: false
    /// "filled", "tonal" or "outlined".
    property string kind: "filled"
    readonly property color foreground: !enabled ? Theme.withAlpha(scheme.onSurface, 0.38)
        : kind === "filled" ? scheme.onPrimary
        : kind === "tonal" ? scheme.onSecondaryContainer : scheme.primary
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    implicitHeight: 40
    implicitWidth: row.implicitWidth + 40
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    background: RoundedBox {
        radius: height / 2
        exponent: 2
        color: control.kind === "outlined" ? "transparent"
             : !control.enabled ? Theme.withAlpha(control.scheme.onSurface, 0.12)
             : control.kind === "filled" ? control.scheme.primary : control.scheme.secondaryContainer
        borderColor: control.kind === "outlined"
                     ? (control.enabled ? control.scheme.outline : Theme.withAlpha(control.scheme.onSurface, 0.12))
                     : "transparent"
        borderWidth: control.kind === "outlined" ? 1 : 0
        StateLayer {
            radius: height / 2
            exponent: 2
            stateColor: control.foreground
            hovered: control.hovered
            pressed: control.pressed
            focused: control.visualFocus
        }
        FocusRing {
            scheme: control.scheme
            shapeRadius: height / 2
            shown: control.visualFocus
        }
    }
    contentItem: Item {
        implicitWidth: row.implicitWidth
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            Item {
                visible: control.iconName.length > 0
                width: 18
                height: 18
                anchors.verticalCenter: parent.verticalCenter
                Icon {
                    visible: !control.busy
                    anchors.centerIn: parent
                    icon: control.iconName
                    size: 18
                    color: control.foreground
                }
                CommonCircleLoading {
                    objectName: "busyIndicator"
                    visible: control.busy
                    anchors.fill: parent
                    scheme: control.scheme
                }
            }
            Item {
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: label.implicitWidth
                implicitHeight: label.implicitHeight
                width: implicitWidth
                height: implicitHeight
                M3Text {
                    id: label
                    visible: !(control.busy && control.iconName.length === 0)
                    text: control.text
                    textStyle: "labelLarge"
                    fontWeight: Font.Bold
                    color: control.foreground
                }
                CommonCircleLoading {
                    objectName: "labelBusyIndicator"
                    visible: control.busy && control.iconName.length === 0
                    anchors.centerIn: parent
                    width: 18
                    height: 18
                    scheme: control.scheme
                }
            }
        }
    }
}
