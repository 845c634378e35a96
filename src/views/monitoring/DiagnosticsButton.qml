import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets
import Quorvel.Views.Monitoring

// A diagnostics action: an icon and a label; the main action of a panel is
// filled in the accent and shows a small spinner while its panel is busy.
T.Button {
    id: control
    property ColorScheme scheme: Theme.scheme
    property string iconName: Icons.info
    property bool main: false
    property bool spinning: false
    readonly property color fill: main ? MonitoringRules.diagnosticsAccent : scheme.secondaryContainer
    readonly property color ink: !enabled ? Theme.opacity(scheme.onSurface, 38)
                                 : main ? scheme.onPrimary : scheme.onSecondaryContainer
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    implicitHeight: Math.max(40, content.implicitHeight + 12)
    implicitWidth: content.implicitWidth + 32
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    background: RoundedBox {
        radius: Math.min(height / 2, 20)
        exponent: 2
        color: control.enabled ? control.fill : Theme.opacity(control.scheme.onSurface, 10)
        StateLayer {
            radius: Math.min(height / 2, 20)
            exponent: 2
            stateColor: control.ink
            hovered: control.hovered
            pressed: control.pressed
            focused: control.visualFocus
        }
        FocusRing {
            scheme: control.scheme
            shapeRadius: Math.min(height / 2, 20)
            shown: control.visualFocus
        }
    }
    contentItem: Item {
        implicitWidth: content.implicitWidth
        implicitHeight: content.implicitHeight
        Row {
            id: content
            anchors.centerIn: parent
            spacing: 6
            CommonCircleLoading {
                objectName: "buttonSpinner"
                visible: control.spinning
                width: 18
                height: 18
                anchors.verticalCenter: parent.verticalCenter
                scheme: control.scheme
            }
            Icon {
                visible: !control.spinning
                anchors.verticalCenter: parent.verticalCenter
                icon: control.iconName
                size: 18
                color: control.ink
            }
            M3Text {
                anchors.verticalCenter: parent.verticalCenter
                textStyle: "labelLarge"
                text: control.text
                color: control.ink
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }
    }
}
