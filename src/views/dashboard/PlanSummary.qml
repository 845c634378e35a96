import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quorvel.Widgets
import Quorvel.Views.Dashboard

// The account's plan on the accent colour: name and action above, usage and validity below.
// A tap opens the shop.
T.AbstractButton {
    id: control
    property ColorScheme scheme: Theme.scheme
    required property string planName
    required property string actionText
    required property string usageText
    required property string validText
    required property int planStatus // 0 active, 1 expired, 2 none
    readonly property color white: DashboardRules.onAccent
    objectName: "planSummary"
    implicitHeight: column.implicitHeight
    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    Accessible.name: planName

    background: Rectangle {
        objectName: "planCard"
        radius: 16
        color: DashboardRules.accent
        StateLayer {
            radius: 16
            stateColor: control.white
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
    contentItem: ColumnLayout {
        id: column
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: Math.max(56, planLabel.implicitHeight + 16)
            Layout.leftMargin: 16
            Layout.rightMargin: 12
            spacing: 8
            Icon {
                icon: control.planStatus === 0 ? Icons.star : control.planStatus === 1 ? Icons.schedule : Icons.shoppingCart
                size: 24
                color: control.planStatus === 0 ? DashboardRules.gold : DashboardRules.withAlpha(control.white, 0.7)
            }
            M3Text {
                id: planLabel
                objectName: "planName"
                Layout.fillWidth: true
                textStyle: "titleMedium"
                fontWeight: Font.Bold
                color: control.white
                maximumLineCount: 1
                elide: Text.ElideRight
                text: control.planName
            }
            M3Text {
                objectName: "planAction"
                textStyle: "labelLarge"
                color: control.white
                text: control.actionText
            }
            Icon {
                icon: Icons.chevronRight
                size: 20
                color: control.white
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: DashboardRules.withAlpha(control.white, 0.10)
        }
        RowLayout {
            id: metrics
            // The usage takes 7 parts of the width, the validity 4.
            readonly property real share: Math.max(0, control.width - 32 - 1 - 2 * spacing) / 11
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 12
            PlanMetric {
                objectName: "usageMetric"
                Layout.preferredWidth: metrics.share * 7
                label: "已使用"
                value: control.usageText
            }
            Rectangle {
                Layout.preferredWidth: 1
                Layout.preferredHeight: 48
                color: DashboardRules.withAlpha(control.white, 0.12)
            }
            PlanMetric {
                objectName: "validMetric"
                Layout.preferredWidth: metrics.share * 4
                label: "有效期"
                value: control.validText
                endAligned: true
            }
        }
    }
}
