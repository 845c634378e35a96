import QtQuick
import QtQuick.Layouts
import QtQuick.Controls
import Quorvel.Widgets
import Quorvel.Views.Dashboard

// The account's traffic of the last 30 days: the trend of upload, download and billed
// total per day, and the log rows with their rate, ten to a page.
CommonScaffold {
    id: page
    objectName: "trafficDetailsPage"
    title: "流量明细"
    color: Theme.pageBackground

    TrafficDetailsState { id: details }

    // Opened from another page (pushed on its navigator), the bar leads back to it;
    // Escape and the other backs go through the navigator itself.
    readonly property bool pushed: StackView.index > 0
    appBar: Component {
        AppBar {
            scheme: page.scheme
            title: page.title
            canGoBack: page.pushed
            onBackRequested: BaseNavigator.pop(page)
            actions: [
                CommonIconButton {
                    objectName: "refreshButton"
                    scheme: page.scheme
                    iconName: Icons.refresh
                    focusPolicy: Qt.StrongFocus
                    Accessible.name: "刷新"
                    ToolTip.visible: hovered
                    ToolTip.text: "刷新"
                    onClicked: details.refresh()
                }
            ]
        }
    }

    ArcSpinner {
        objectName: "trafficLoading"
        anchors.centerIn: parent
        width: 32
        height: 32
        strokeWidth: 3
        visible: details.loading
    }
    Column {
        objectName: "trafficError"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        spacing: 16
        visible: !details.loading && details.errorText.length > 0
        M3Text {
            objectName: "errorText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: page.scheme.onSurface
            text: details.errorText
        }
        CommonFilledButton {
            objectName: "retryButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "重试"
            onClicked: details.refresh()
        }
    }
    Flickable {
        objectName: "trafficBody"
        anchors.fill: parent
        visible: !details.loading && details.errorText.length === 0
        contentWidth: width
        contentHeight: body.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ColumnLayout {
            id: body
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 12
            Rectangle {
                objectName: "trendCard"
                Layout.fillWidth: true
                implicitHeight: trend.implicitHeight + 32
                radius: 16
                color: page.scheme.surface
                ColumnLayout {
                    id: trend
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 12
                    M3Text { textStyle: "titleMedium"; fontWeight: Font.Bold; color: page.scheme.onSurface; text: "流量趋势图" }
                    TrafficTrendChart {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 222
                        visible: details.hasTraffic
                        scheme: page.scheme
                        details: details
                    }
                    Item {
                        objectName: "trendEmpty"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 222
                        visible: !details.hasTraffic
                        M3Text {
                            anchors.centerIn: parent
                            color: page.scheme.onSurfaceVariant
                            text: "暂无趋势数据"
                        }
                    }
                    Flow {
                        Layout.fillWidth: true
                        spacing: 16
                        Repeater {
                            model: [["上行流量", DashboardRules.trendUpload], ["下行流量", DashboardRules.trendDownload],
                                    ["总流量", DashboardRules.trendTotal]]
                            delegate: Row {
                                required property var modelData
                                spacing: 6
                                Rectangle { anchors.verticalCenter: parent.verticalCenter; width: 18; height: 2; color: parent.modelData[1] }
                                M3Text { textStyle: "labelMedium"; color: page.scheme.onSurface; text: parent.modelData[0] }
                            }
                        }
                    }
                    M3Text {
                        Layout.fillWidth: true
                        wrapMode: Text.Wrap
                        textStyle: "bodySmall"
                        color: page.scheme.onSurfaceVariant
                        text: "总流量 =（上行 + 下行）x 倍率"
                    }
                }
            }
            M3Text { textStyle: "titleMedium"; fontWeight: Font.Bold; color: page.scheme.onSurface; text: "明细列表" }
            TrafficTable {
                Layout.fillWidth: true
                scheme: page.scheme
                details: details
            }
            M3Text {
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                textStyle: "bodySmall"
                color: page.scheme.onSurfaceVariant
                text: "总计 =（上行 + 下行）x 倍率；仅显示最近30天流量明细。"
            }
        }
    }
}
