import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvel.Widgets
import Quorvel.Views.Shop

// "选择支付方式": the order's summary, one tile per method (the first chosen at first) and
// "立即支付"; it closes with the chosen method's id, or with nothing.
Item {
    id: sheet
    objectName: "paymentMethodSheet"
    property ColorScheme scheme: Theme.scheme
    // {tradeNo, planName, periodText, totalText, dueText}
    property var order: ({})
    property var methods: []
    property string selected: methods.length > 0 ? methods[0].id : ""
    implicitHeight: Math.min(column.implicitHeight + 32, (Window.window ? Window.window.height : 800) * 0.86)

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ColumnLayout {
            id: column
            x: 16
            y: 16
            width: sheet.width - 32
            spacing: 10
            RowLayout {
                Layout.fillWidth: true
                CommonIconButton {
                    objectName: "sheetBack"
                    iconName: Icons.arrowBack
                    Accessible.name: "返回"
                    hoverEnabled: true
                    ToolTip.visible: hovered
                    ToolTip.text: "返回"
                    onClicked: BaseNavigator.pop(sheet)
                }
                M3Text { textStyle: "titleLarge"; color: sheet.scheme.onSurface; text: "选择支付方式" }
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: summary.implicitHeight + 24
                radius: 14
                color: sheet.scheme.surface
                border.width: 1
                border.color: sheet.scheme.outlineVariant
                ColumnLayout {
                    id: summary
                    x: 12
                    y: 12
                    width: parent.width - 24
                    RowLayout {
                        Icon { icon: Icons.receiptLong; size: 20; color: ShopRules.brand }
                        M3Text { textStyle: "titleSmall"; color: sheet.scheme.onSurface; text: "订单摘要" }
                    }
                    OrderInfoRow { Layout.fillWidth: true; label: "套餐名称"; value: sheet.order.planName || "" }
                    OrderInfoRow { Layout.fillWidth: true; label: "订单号"; value: sheet.order.tradeNo || "" }
                    OrderInfoRow { Layout.fillWidth: true; label: "套餐周期"; value: sheet.order.periodText || "" }
                    Rectangle { Layout.fillWidth: true; height: 1; color: sheet.scheme.outlineVariant }
                    OrderInfoRow { Layout.fillWidth: true; label: "订单金额"; value: sheet.order.totalText || "" }
                    Rectangle { Layout.fillWidth: true; height: 1; color: sheet.scheme.outlineVariant }
                    OrderInfoRow { Layout.fillWidth: true; label: "实付金额"; value: sheet.order.dueText || "" }
                }
            }
            M3Text { textStyle: "titleSmall"; color: sheet.scheme.onSurface; text: "支付方式" }
            Repeater {
                model: sheet.methods
                Rectangle {
                    required property var modelData
                    readonly property bool chosen: sheet.selected === modelData.id
                    objectName: "method_" + modelData.id
                    Layout.fillWidth: true
                    implicitHeight: 56
                    radius: 12
                    color: chosen ? Theme.withAlpha(ShopRules.brand, 0.08) : sheet.scheme.surface
                    border.width: chosen ? 2 : 1
                    border.color: chosen ? ShopRules.brand : sheet.scheme.outlineVariant
                    Icon { x: 14; anchors.verticalCenter: parent.verticalCenter; icon: Icons.sell; size: 22; color: ShopRules.brand }
                    M3Text {
                        x: 46
                        width: parent.width - 90
                        anchors.verticalCenter: parent.verticalCenter
                        elide: Text.ElideRight
                        textStyle: "titleSmall"
                        fontWeight: Font.Bold
                        color: sheet.scheme.onSurface
                        text: modelData.name
                    }
                    Icon {
                        anchors.right: parent.right
                        anchors.rightMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        icon: parent.chosen ? Icons.checkCircle : Icons.radioButtonUnchecked
                        color: parent.chosen ? ShopRules.brand : sheet.scheme.outline
                    }
                    TapHandler { onTapped: sheet.selected = parent.modelData.id }
                }
            }
            BrandButton {
                objectName: "payNowButton"
                Layout.fillWidth: true
                Layout.preferredHeight: 52
                text: "立即支付 " + (sheet.order.dueText || "")
                enabled: sheet.selected.length > 0
                onClicked: BaseNavigator.pop(sheet, sheet.selected)
            }
        }
    }
}
