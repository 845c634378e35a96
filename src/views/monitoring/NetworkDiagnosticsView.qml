import QtQuick
import QtQuick.Controls
import Quorvel.Widgets
import Quorvel.Views.Monitoring

// "网络诊断": how long a TCP connection to the current node's entry or to a
// typed target takes to open, and whether the TUN adapter is loaded and the
// system proxy points at the core. The checks only read; nothing is changed.
// The flow lives in a NetworkDiagnosticsViewState; the panels only show it.
Item {
    id: root
    objectName: "networkDiagnosticsView"
    property ColorScheme scheme: Theme.scheme
    // Given by tests; the app's screen follows the application's state.
    property NetworkDiagnosticsViewState viewState: ownState
    readonly property var vs: root.viewState
    // The manual section is folded when the screen opens.
    property alias manualUnfolded: manualPanel.unfolded
    readonly property bool manualRunning: vs.running && !vs.currentNodeRunning

    NetworkDiagnosticsViewState { id: ownState }

    CommonScaffold {
        id: scaffold
        anchors.fill: parent
        scheme: root.scheme
        title: "网络诊断"
        scrollTarget: flick

        Flickable {
            id: flick
            objectName: "diagnosticsList"
            anchors.fill: parent
            contentHeight: panels.implicitHeight + 32
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            CommonScrollBar.vertical: CommonScrollBar {}

            Column {
                id: panels
                y: 16
                width: Math.min(560, flick.width - 32)
                x: (flick.width - width) / 2
                spacing: 12

                DiagnosticsPanel {
                    id: nodePanel
                    objectName: "currentNodePanel"
                    width: panels.width
                    scheme: root.scheme
                    iconName: Icons.shield
                    title: "当前节点检测"
                    subtitle: root.vs.nodeText.length > 0 ? root.vs.nodeText : "当前节点信息同步中"

                    Flow {
                        width: parent.width
                        spacing: 8
                        DiagnosticsButton {
                            objectName: "currentNodeButton"
                            scheme: root.scheme
                            main: true
                            iconName: Icons.networkCheck
                            spinning: root.vs.busy
                            enabled: !root.vs.busy
                            text: root.vs.currentNodeRunning ? "同步节点中" : root.vs.running ? "检测中" : "检测当前节点"
                            onClicked: root.vs.runCurrentNodeTcping()
                        }
                        DiagnosticsButton {
                            objectName: "currentNodeStop"
                            scheme: root.scheme
                            iconName: Icons.stop
                            enabled: root.vs.busy
                            text: "停止"
                            onClicked: root.vs.stopTcping()
                        }
                        DiagnosticsButton {
                            objectName: "currentNodeClear"
                            scheme: root.scheme
                            iconName: Icons.deselect
                            enabled: !root.vs.busy
                            text: "清空"
                            onClicked: root.vs.clear()
                        }
                    }
                }

                DiagnosticsPanel {
                    id: proxyPanel
                    objectName: "systemProxyPanel"
                    width: panels.width
                    scheme: root.scheme
                    iconName: Icons.lan
                    title: "系统代理检测"
                    subtitle: "检查本地代理端口和 Windows 系统代理是否匹配"
                    readonly property var result: root.vs.proxyResult
                    readonly property bool hasResult: result.localPortReady !== undefined

                    Flow {
                        width: parent.width
                        spacing: 8
                        InfoPill {
                            objectName: "mixedPortPill"
                            scheme: root.scheme
                            iconName: Icons.lan
                            text: "127.0.0.1:" + root.vs.mixedPort
                        }
                        InfoPill {
                            objectName: "localPortPill"
                            visible: proxyPanel.hasResult
                            scheme: root.scheme
                            iconName: proxyPanel.result.localPortReady ? Icons.checkCircle : Icons.error
                            error: !proxyPanel.result.localPortReady
                            text: proxyPanel.result.localPortReady ? "本地端口已监听" : "本地端口未监听"
                        }
                        InfoPill {
                            objectName: "systemProxyPill"
                            visible: proxyPanel.hasResult
                            scheme: root.scheme
                            iconName: proxyPanel.result.systemProxyMatches ? Icons.checkCircle : Icons.error
                            error: !proxyPanel.result.systemProxyMatches
                            text: proxyPanel.result.systemProxyMatches ? "系统代理已匹配" : "系统代理未匹配"
                        }
                    }
                    M3Text {
                        objectName: "proxyMessage"
                        width: parent.width
                        visible: proxyPanel.hasResult && text.length > 0
                        text: proxyPanel.hasResult ? proxyPanel.result.message : ""
                        textStyle: "bodySmall"
                        fontWeight: Font.Bold
                        color: root.scheme.error
                        wrapMode: Text.Wrap
                    }
                    DiagnosticsButton {
                        objectName: "systemProxyButton"
                        scheme: root.scheme
                        main: true
                        iconName: Icons.search
                        spinning: root.vs.proxyChecking
                        enabled: !root.vs.proxyChecking
                        text: root.vs.proxyChecking ? "检测中" : "检测系统代理"
                        onClicked: root.vs.runSystemProxyDiagnostics()
                    }
                }

                DiagnosticsPanel {
                    id: tunPanel
                    objectName: "tunPanel"
                    width: panels.width
                    scheme: root.scheme
                    iconName: Icons.vpnKey
                    title: "虚拟网卡检测"
                    subtitle: "检查 TUN 虚拟网卡是否已加载，不会修改当前网络设置"
                    readonly property var result: root.vs.tunResult
                    readonly property bool hasResult: result.message !== undefined
                    readonly property var adapters: hasResult ? result.adapters : []

                    Flow {
                        width: parent.width
                        spacing: 8
                        InfoPill {
                            objectName: "tunNotCheckedPill"
                            visible: !tunPanel.hasResult
                            scheme: root.scheme
                            iconName: Icons.help
                            text: "尚未检测"
                        }
                        InfoPill {
                            objectName: "tunSettingPill"
                            visible: tunPanel.hasResult
                            scheme: root.scheme
                            iconName: tunPanel.result.tunEnabled ? Icons.checkCircle : Icons.info
                            text: tunPanel.result.tunEnabled ? "TUN 已启用" : "TUN 未启用"
                        }
                        InfoPill {
                            objectName: "tunAdapterPill"
                            visible: tunPanel.hasResult
                            scheme: root.scheme
                            iconName: tunPanel.adapters.length > 0 ? Icons.checkCircle : Icons.error
                            error: tunPanel.adapters.length === 0
                            text: tunPanel.adapters.length > 0 ? "虚拟网卡已加载" : "未发现虚拟网卡"
                        }
                        Repeater {
                            model: tunPanel.adapters
                            InfoPill {
                                required property string modelData
                                objectName: "adapterPill"
                                scheme: root.scheme
                                iconName: Icons.hub
                                text: modelData
                            }
                        }
                    }
                    M3Text {
                        objectName: "tunMessage"
                        width: parent.width
                        visible: tunPanel.hasResult
                        text: tunPanel.hasResult ? tunPanel.result.message : ""
                        textStyle: "bodySmall"
                        fontWeight: Font.Bold
                        color: tunPanel.adapters.length > 0 ? root.scheme.onSurfaceVariant : root.scheme.error
                        wrapMode: Text.Wrap
                    }
                    DiagnosticsButton {
                        objectName: "tunButton"
                        scheme: root.scheme
                        main: true
                        iconName: Icons.search
                        spinning: root.vs.tunChecking
                        enabled: !root.vs.tunChecking
                        text: root.vs.tunChecking ? "检测中" : "检测虚拟网卡"
                        onClicked: root.vs.runTunDiagnostics()
                    }
                }

                DiagnosticsPanel {
                    id: manualPanel
                    objectName: "manualPanel"
                    width: panels.width
                    scheme: root.scheme
                    iconName: Icons.dns
                    title: "手动检测"
                    subtitle: "TCPing 检测"
                    property bool unfolded: false
                    headerAction: CommonIconButton {
                        objectName: "manualFold"
                        scheme: root.scheme
                        iconName: manualPanel.unfolded ? Icons.expandLess : Icons.expandMore
                        onClicked: manualPanel.unfolded = !manualPanel.unfolded
                    }

                    OutlinedTextField {
                        id: targetField
                        objectName: "targetField"
                        visible: manualPanel.unfolded
                        width: parent.width
                        scheme: root.scheme
                        enabled: !root.vs.busy
                        label: "目标地址"
                        hint: "example.com" + " 或 " + "example.com:443"
                        text: root.vs.targetText
                        onTextChanged: root.vs.targetText = text
                        onSubmitted: portField.input.forceActiveFocus()
                    }
                    Row {
                        visible: manualPanel.unfolded
                        width: parent.width
                        spacing: 12
                        OutlinedTextField {
                            id: portField
                            objectName: "portField"
                            width: (parent.width - 12) / 2
                            scheme: root.scheme
                            enabled: !root.vs.busy
                            label: "端口"
                            hint: "443"
                            allowedCharacters: /[0-9]/
                            maximumLength: 5
                            text: root.vs.portText
                            onTextChanged: root.vs.portText = text
                            onSubmitted: root.vs.runTcping()
                        }
                        OutlinedTextField {
                            id: countField
                            objectName: "countField"
                            width: (parent.width - 12) / 2
                            scheme: root.scheme
                            enabled: !root.vs.busy
                            label: "次数"
                            hint: "5"
                            allowedCharacters: /[0-9]/
                            maximumLength: 2
                            text: root.vs.countText
                            onTextChanged: root.vs.countText = text
                            onSubmitted: root.vs.runTcping()
                        }
                    }
                    Flow {
                        visible: manualPanel.unfolded
                        width: parent.width
                        spacing: 8
                        DiagnosticsButton {
                            objectName: "manualStart"
                            scheme: root.scheme
                            main: true
                            iconName: Icons.speed
                            spinning: root.manualRunning
                            enabled: !root.vs.busy
                            text: root.manualRunning ? "检测中" : "开始检测"
                            onClicked: root.vs.runTcping()
                        }
                        DiagnosticsButton {
                            objectName: "manualStop"
                            scheme: root.scheme
                            iconName: Icons.stop
                            enabled: root.vs.busy
                            text: "停止"
                            onClicked: root.vs.stopTcping()
                        }
                        DiagnosticsButton {
                            objectName: "manualClear"
                            scheme: root.scheme
                            iconName: Icons.deselect
                            enabled: !root.vs.busy
                            text: "清空"
                            onClicked: root.vs.clear()
                        }
                    }
                }

                DiagnosticsPanel {
                    id: summaryPanel
                    objectName: "summaryPanel"
                    visible: root.vs.hasSummary
                    width: panels.width
                    scheme: root.scheme
                    iconName: Icons.monitoring
                    title: "检测结果"
                    subtitle: "仅代表节点入口连通性，不代表节点实际出口质量"
                    readonly property var s: root.vs.summary
                    headerAction: CommonIconButton {
                        objectName: "copyReport"
                        scheme: root.scheme
                        iconName: Icons.contentCopy
                        ToolTip.visible: hovered
                        ToolTip.text: "复制诊断结果"
                        onClicked: root.vs.copyReport()
                    }

                    Flow {
                        width: parent.width
                        spacing: 8
                        Repeater {
                            model: {
                                const s = summaryPanel.s
                                if (s.rate === undefined)
                                    return []
                                const chips = [["成功率", s.rate], ["成功", s.successes]]
                                if (s.hasSuccess)
                                    chips.push(["最低", s.minimum], ["平均", s.average], ["最高", s.maximum])
                                return chips
                            }
                            RoundedBox {
                                required property var modelData
                                objectName: "metricChip"
                                width: chipText.implicitWidth + 24
                                height: chipText.implicitHeight + 12
                                radius: 10
                                color: Theme.withAlpha(MonitoringRules.diagnosticsAccent, 0.10)
                                M3Text {
                                    id: chipText
                                    objectName: "metricText"
                                    anchors.centerIn: parent
                                    textStyle: "labelLarge"
                                    fontWeight: Font.Bold
                                    color: root.scheme.onSurface
                                    text: parent.modelData[0] + " " + parent.modelData[1]
                                }
                            }
                        }
                    }
                }

                DiagnosticsPanel {
                    id: resultPanel
                    objectName: "resultPanel"
                    visible: root.vs.attempts.length > 0
                    width: panels.width
                    scheme: root.scheme
                    title: ""

                    Repeater {
                        model: root.vs.attempts
                        Column {
                            id: attemptRow
                            required property var modelData
                            required property int index
                            objectName: "attemptRow"
                            width: resultPanel.width - 32
                            spacing: 6
                            Rectangle {
                                visible: attemptRow.index > 0
                                width: parent.width
                                height: 1
                                color: root.scheme.outlineVariant
                            }
                            Row {
                                spacing: 8
                                width: parent.width
                                Icon {
                                    objectName: "attemptIcon"
                                    icon: attemptRow.modelData.success ? Icons.checkCircle : Icons.error
                                    size: 20
                                    color: attemptRow.modelData.success ? MonitoringRules.diagnosticsSuccess
                                                                       : root.scheme.error
                                }
                                M3Text {
                                    objectName: "attemptTitle"
                                    width: parent.width - 28
                                    textStyle: "bodyMedium"
                                    fontWeight: Font.Bold
                                    color: root.scheme.onSurface
                                    text: attemptRow.modelData.title
                                    wrapMode: Text.Wrap
                                }
                            }
                            Flow {
                                x: 28
                                width: parent.width - 28
                                spacing: 6
                                InfoPill {
                                    objectName: "endpointPill"
                                    visible: attemptRow.modelData.endpoint.length > 0
                                    scheme: root.scheme
                                    iconName: Icons.globe
                                    text: attemptRow.modelData.endpoint
                                }
                                InfoPill {
                                    objectName: "errorPill"
                                    visible: attemptRow.modelData.error.length > 0
                                    scheme: root.scheme
                                    iconName: Icons.info
                                    error: !attemptRow.modelData.success
                                    text: attemptRow.modelData.error
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
