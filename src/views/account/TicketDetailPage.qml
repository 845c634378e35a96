import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvel.Widgets
import Quorvel.Views.Account

// "工单详情": the ticket's header and conversation, with the reply composer at the
// bottom (or "此工单已关闭" for a closed ticket) and "关闭工单" in the app bar.
CommonScaffold {
    id: page
    objectName: "ticketDetailPage"
    property var session
    property var ticketId: 0
    property TicketDetailState detail: TicketDetailState { session: page.session; ticketId: page.ticketId }
    readonly property alias replyField: replyField
    title: "工单详情"
    actions: [
        RefreshAction {
            objectName: "detailRefresh"
            scheme: page.scheme
            onClicked: page.detail.refresh()
        },
        AccountButton {
            objectName: "closeTicket"
            kind: "outlined"
            scheme: page.scheme
            visible: page.detail.hasDetail && !page.detail.closed
            iconName: Icons.lock
            text: "关闭工单"
            busy: page.detail.closing
            enabled: !page.detail.closing
            onClicked: page.detail.requestClose()
        }
    ]
    Component.onCompleted: detail.refresh()

    Connections {
        target: page.detail
        function onReplied() { replyField.text = "" }
        function onImageUploaded(url) {
            replyField.text = AccountRules.withImage(replyField.text, url)
            replyField.input.cursorPosition = replyField.text.length
        }
        function onCloseRequested() {
            BaseNavigator.showDialog(page, closeDialog)
                .then(answer => { if (answer === true) page.detail.confirmClose() })
        }
    }
    Component {
        id: closeDialog
        MessageDialog {
            objectName: "closeTicketDialog"
            title: "关闭工单"
            text: "关闭后将不能继续回复这个工单。"
            cancelText: "取消"
            confirmText: "关闭"
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            CommonCircleLoading {
                objectName: "detailLoading"
                anchors.centerIn: parent
                visible: page.detail.status === "loading" || page.detail.status === "idle"
            }
            AccountErrorView {
                objectName: "detailError"
                anchors.fill: parent
                scheme: page.scheme
                visible: page.detail.status === "error"
                message: page.detail.errorText
                onRetry: page.detail.refresh()
            }
            ListView {
                id: messages
                objectName: "messagesList"
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                visible: page.detail.status === "ready"
                spacing: 12
                clip: true
                model: page.detail.messages
                header: Column {
                    width: messages.width
                    topPadding: 16
                    bottomPadding: 12
                    TicketDetailHeader {
                        width: parent.width
                        scheme: page.scheme
                        detail: page.detail
                    }
                    M3Text {
                        objectName: "noMessages"
                        visible: page.detail.messages.count === 0
                        width: parent.width
                        topPadding: 32
                        horizontalAlignment: Text.AlignHCenter
                        color: page.scheme.onSurfaceVariant
                        text: "暂无消息"
                    }
                }
                footer: Item { width: 1; height: 16 }
                delegate: MessageBubble {
                    width: messages.width
                    scheme: page.scheme
                    onOpenLink: link => page.detail.openLink(link)
                }
            }
        }
        Rectangle {
            objectName: "closedBar"
            Layout.fillWidth: true
            visible: page.detail.hasDetail && page.detail.closed
            implicitHeight: closedText.implicitHeight + 32
            color: page.scheme.surfaceContainer
            M3Text {
                id: closedText
                anchors.centerIn: parent
                width: parent.width - 32
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: page.scheme.onSurfaceVariant
                text: "此工单已关闭"
            }
        }
        Rectangle {
            objectName: "replyComposer"
            Layout.fillWidth: true
            visible: page.detail.hasDetail && !page.detail.closed
            implicitHeight: composer.implicitHeight + 24
            color: page.scheme.surface
            Rectangle { width: parent.width; height: 1; color: page.scheme.outlineVariant }
            RowLayout {
                id: composer
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 8
                Item {
                    Layout.alignment: Qt.AlignVCenter
                    implicitWidth: 40
                    implicitHeight: 40
                    CommonIconButton {
                        objectName: "replyImage"
                        anchors.centerIn: parent
                        visible: !page.detail.uploading
                        scheme: page.scheme
                        iconName: Icons.image
                        hoverEnabled: true
                        focusPolicy: Qt.StrongFocus
                        Accessible.name: "添加图片"
                        ToolTip.visible: hovered
                        ToolTip.text: "添加图片"
                        Keys.onReturnPressed: clicked()
                        onClicked: page.detail.attachImage()
                    }
                    CommonCircleLoading {
                        anchors.centerIn: parent
                        width: 20
                        height: 20
                        visible: page.detail.uploading
                        scheme: page.scheme
                    }
                }
                OutlinedTextField {
                    id: replyField
                    objectName: "replyField"
                    Layout.fillWidth: true
                    scheme: page.scheme
                    hint: "输入回复内容"
                    minLines: 1
                    maxLines: 4
                    enterSubmits: false
                    validateOnInteraction: false
                }
                AccountButton {
                    objectName: "sendReply"
                    Layout.alignment: Qt.AlignVCenter
                    scheme: page.scheme
                    text: "发送"
                    busy: page.detail.replying
                    enabled: !page.detail.replying
                    onClicked: page.detail.reply(replyField.text)
                }
            }
        }
    }
}
