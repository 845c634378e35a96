import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets
import Quorvel.Views.Account

// "佣金记录": a header row (订单号 takes the free width; 金额 and 佣金 82 px, 日期 86 px)
// and one row per record, divided by lines.
Rectangle {
    id: root
    property ColorScheme scheme: Theme.scheme
    property CommissionModel records: null
    implicitHeight: column.implicitHeight + 16
    radius: 16
    color: scheme.surfaceContainerLow
    border.width: 1
    border.color: scheme.outlineVariant

    component Cell: M3Text {
        property bool header: false
        elide: Text.ElideRight
        maximumLineCount: 1
        textStyle: header ? "labelMedium" : "bodyMedium"
        fontWeight: header ? Font.Black : Font.Normal
        color: header ? root.scheme.onSurfaceVariant : root.scheme.onSurface
    }

    ColumnLayout {
        id: column
        x: 16
        y: 8
        width: parent.width - 32
        spacing: 0
        RowLayout {
            objectName: "recordsHeader"
            Layout.fillWidth: true
            Layout.preferredHeight: 44
            spacing: 0
            Cell { header: true; Layout.fillWidth: true; text: "订单号" }
            Cell { header: true; Layout.preferredWidth: 82; text: "金额" }
            Cell { header: true; Layout.preferredWidth: 82; text: "佣金" }
            Cell { header: true; Layout.preferredWidth: 86; text: "日期" }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: root.scheme.outlineVariant }
        M3Text {
            objectName: "noRecords"
            Layout.fillWidth: true
            Layout.topMargin: 16
            Layout.bottomMargin: 8
            visible: root.records.count === 0
            wrapMode: Text.Wrap
            color: root.scheme.onSurfaceVariant
            text: "暂无佣金记录"
        }
        // The rows in a plain column: rows come and go with every load.
        Column {
            Layout.fillWidth: true
            Repeater {
                model: root.records
                Item {
                    id: recordRow
                    required property int index
                    required property string tradeNo
                    required property string amount
                    required property string commission
                    required property string date
                    objectName: "recordRow_" + index
                    width: parent.width
                    height: 48
                    Rectangle {
                        visible: recordRow.index > 0
                        width: parent.width
                        height: 1
                        color: root.scheme.outlineVariant
                    }
                    RowLayout {
                        anchors.fill: parent
                        spacing: 0
                        Cell { objectName: "tradeNo"; Layout.fillWidth: true; text: recordRow.tradeNo }
                        Cell { objectName: "amount"; Layout.preferredWidth: 82; text: recordRow.amount }
                        Cell { objectName: "commission"; Layout.preferredWidth: 82; text: recordRow.commission }
                        Cell { objectName: "date"; Layout.preferredWidth: 86; text: recordRow.date }
                    }
                }
            }
        }
    }
}
