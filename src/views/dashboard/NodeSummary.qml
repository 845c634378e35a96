import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quorvel.Widgets
import Quorvel.Views.Dashboard

// The selected node and its delay; a tap opens the proxies (active plan) or the shop.
T.AbstractButton {
    id: control
    property ColorScheme scheme: Theme.scheme
    required property string nodeText
    required property string delayText
    required property int delayTone
    required property bool planActive
    objectName: "nodeSummary"
    implicitHeight: 60
    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    Accessible.name: nodeText

    background: Rectangle {
        radius: 16
        color: control.scheme.surface
        border.width: 1
        border.color: control.scheme.outlineVariant
        StateLayer {
            radius: 16
            stateColor: control.scheme.onSurface
            hovered: control.hovered
            pressed: control.pressed
            focused: control.visualFocus
        }
        FocusRing {
            scheme: control.scheme
            shapeRadius: 16
            shown: control.visualFocus
        }
    }
    contentItem: RowLayout {
        spacing: 8
        EmojiText {
            objectName: "nodeText"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            maximumLineCount: 1
            elide: Text.ElideRight
            textStyle: "bodyLarge"
            fontWeight: Font.Medium
            color: control.planActive ? control.scheme.onSurface : control.scheme.onSurfaceVariant
            plainText: control.nodeText
        }
        M3Text {
            objectName: "delayText"
            visible: control.planActive
            Layout.minimumWidth: 46
            horizontalAlignment: Text.AlignRight
            textStyle: "labelLarge"
            color: control.delayTone === 1 ? DashboardRules.good
                 : control.delayTone === 2 ? DashboardRules.slow
                 : control.scheme.onSurfaceVariant
            text: control.delayText
        }
        Icon {
            Layout.rightMargin: 12
            icon: Icons.chevronRight
            size: 20
            color: control.scheme.outline
        }
    }
}
