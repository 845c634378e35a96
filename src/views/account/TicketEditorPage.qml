import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets
import Quorvel.Views.Account

// "新建工单": title, level, description and attached images; "提交" closes the page
// with true once the ticket is created.
CommonScaffold {
    id: page
    objectName: "ticketEditorPage"
    property var session
    property TicketEditorState editor: TicketEditorState { session: page.session }
    readonly property alias titleField: titleField
    readonly property alias descriptionField: descriptionField
    title: "新建工单"
    actions: [
        AccountButton {
            objectName: "submitTicket"
            kind: "outlined"
            scheme: page.scheme
            text: "提交"
            busy: page.editor.submitting
            enabled: !page.editor.submitting
            onClicked: page.submit()
        }
    ]
    function submit() {
        editor.submit(titleField.text, descriptionField.text)
    }

    Connections {
        target: page.editor
        function onSubmitted() { BaseNavigator.pop(page, true) }
        function onImageUploaded(url) {
            descriptionField.text = AccountRules.withImage(descriptionField.text, url)
            descriptionField.input.cursorPosition = descriptionField.text.length
        }
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentHeight: column.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ColumnLayout {
            id: column
            x: (scroller.width - width) / 2
            y: 16
            width: Math.min(720, scroller.width - 32)
            spacing: 16
            OutlinedTextField {
                id: titleField
                objectName: "titleField"
                Layout.fillWidth: true
                scheme: page.scheme
                label: "标题"
                validateOnInteraction: false
                onSubmitted: descriptionField.input.forceActiveFocus()
                Component.onCompleted: input.forceActiveFocus()
            }
            TicketLevelSelector {
                objectName: "levelSelector"
                Layout.fillWidth: true
                scheme: page.scheme
                level: page.editor.level
                onChosen: level => page.editor.level = level
            }
            OutlinedTextField {
                id: descriptionField
                objectName: "descriptionField"
                Layout.fillWidth: true
                scheme: page.scheme
                label: "问题描述"
                minLines: 7
                maxLines: 12
                enterSubmits: false
                validateOnInteraction: false
            }
            AccountButton {
                objectName: "attachImage"
                kind: "outlined"
                scheme: page.scheme
                iconName: Icons.image
                text: page.editor.uploading ? "上传中" : "添加图片"
                busy: page.editor.uploading
                enabled: !page.editor.uploading
                onClicked: page.editor.attachImage()
            }
            M3Text {
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                textStyle: "bodySmall"
                color: page.scheme.onSurfaceVariant
                text: "图片会先上传到图床，然后以 URL 追加到工单内容中。"
            }
        }
    }
}
