import QtQuick
import QtQuick.Layouts
import QtQuick.Controls
import Quorvel.Widgets
import Quorvel.Views.Dashboard

// The traffic-log rows, ten to a page, with the range and the page buttons below.
ColumnLayout {
    id: root
    property ColorScheme scheme: Theme.scheme
    required property TrafficDetailsState details
    spacing: 8

    component Cell: M3Text {
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        horizontalAlignment: Text.AlignHCenter
        maximumLineCount: 1
        elide: Text.ElideRight
        textStyle: "bodySmall"
        color: root.scheme.onSurface
    }

    Rectangle {
        objectName: "trafficTable"
        Layout.fillWidth: true
        Layout.maximumWidth: 1100
        implicitHeight: tableColumn.implicitHeight + 2
        radius: 12
        color: root.scheme.surface
        border.width: 1
        border.color: root.scheme.outlineVariant
        clip: true
        ColumnLayout {
            id: tableColumn
            x: 1
            y: 1
            width: parent.width - 2
            spacing: 0
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: header.implicitHeight + 16
                color: DashboardRules.withAlpha(DashboardRules.accent, 0.07)
                RowLayout {
                    id: header
                    anchors.fill: parent
                    anchors.margins: 8
                    Repeater {
                        model: ["时间", "上行", "下行", "倍率", "总计"]
                        delegate: Cell { required property string modelData; fontWeight: Font.Bold; text: modelData }
                    }
                }
            }
            Repeater {
                model: root.details.pageRows
                delegate: Item {
                    id: row
                    required property var modelData
                    required property int index
                    objectName: "tableRow_" + index
                    Layout.fillWidth: true
                    implicitHeight: cells.implicitHeight + 16
                    RowLayout {
                        id: cells
                        anchors.fill: parent
                        anchors.margins: 8
                        Cell { text: row.modelData.date }
                        Cell { text: row.modelData.upload }
                        Cell { text: row.modelData.download }
                        Cell { text: row.modelData.rate }
                        Cell { text: row.modelData.total; color: DashboardRules.accent; fontWeight: Font.Bold }
                    }
                    Rectangle {
                        visible: row.index < root.details.pageRows.length - 1
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 1
                        color: root.scheme.outlineVariant
                    }
                }
            }
            M3Text {
                objectName: "tableEmpty"
                visible: root.details.pageRows.length === 0
                Layout.fillWidth: true
                Layout.margins: 24
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: root.scheme.onSurfaceVariant
                text: "近30天暂无流量记录"
            }
        }
    }
    RowLayout {
        Layout.fillWidth: true
        Layout.maximumWidth: 1100
        M3Text {
            objectName: "rangeText"
            Layout.fillWidth: true
            elide: Text.ElideRight
            textStyle: "bodySmall"
            color: root.scheme.onSurfaceVariant
            text: root.details.rangeText
        }
        CommonIconButton {
            objectName: "previousPage"
            scheme: root.scheme
            iconName: Icons.chevronLeft
            enabled: root.details.page >= 1
            focusPolicy: Qt.StrongFocus
            ToolTip.visible: hovered
            ToolTip.text: "上一页"
            onClicked: root.details.goToPage(root.details.page - 1)
        }
        M3Text {
            objectName: "pageText"
            textStyle: "labelLarge"
            fontWeight: Font.Bold
            color: root.scheme.onSurface
            text: (root.details.page + 1) + "/" + root.details.pageCount
        }
        CommonIconButton {
            objectName: "nextPage"
            scheme: root.scheme
            iconName: Icons.chevronRight
            enabled: root.details.page + 1 < root.details.pageCount
            focusPolicy: Qt.StrongFocus
            ToolTip.visible: hovered
            ToolTip.text: "下一页"
            onClicked: root.details.goToPage(root.details.page + 1)
        }
    }
}
