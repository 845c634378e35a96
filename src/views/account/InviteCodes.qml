import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvel.Widgets
import Quorvel.Views.Account

// "我的邀请": the invite codes as choice chips, "生成邀请码", and the selected code's
// registration link with its copy button.
Rectangle {
    id: root
    property ColorScheme scheme: Theme.scheme
    property InviteViewState invite: null
    implicitHeight: column.implicitHeight + 32
    radius: 16
    color: scheme.surfaceContainerLow
    border.width: 1
    border.color: scheme.outlineVariant

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 12

        M3Text {
            Layout.fillWidth: true
            textStyle: "titleMedium"
            fontWeight: Font.Bold
            color: root.scheme.onSurface
            text: "邀请码"
        }
        M3Text {
            objectName: "noCodes"
            Layout.fillWidth: true
            visible: root.invite.codes.length === 0
            wrapMode: Text.Wrap
            color: root.scheme.onSurfaceVariant
            text: "暂无邀请码"
        }
        Flow {
            objectName: "codeChips"
            Layout.fillWidth: true
            visible: root.invite.codes.length > 0
            spacing: 10
            Repeater {
                model: root.invite.codes
                CodeChip {
                    required property string modelData
                    objectName: "codeChip_" + modelData
                    scheme: root.scheme
                    text: modelData
                    selected: modelData === root.invite.selectedCode
                    onClicked: root.invite.selectCode(modelData)
                }
            }
        }
        AccountButton {
            objectName: "createCodeButton"
            scheme: root.scheme
            iconName: Icons.add
            text: "生成邀请码"
            busy: root.invite.creating
            enabled: !root.invite.creating
            onClicked: root.invite.createCode()
        }
        M3Text {
            Layout.fillWidth: true
            Layout.topMargin: 8
            textStyle: "titleMedium"
            fontWeight: Font.Bold
            color: root.scheme.onSurface
            text: "邀请链接"
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: Math.max(66, linkText.implicitHeight + 24)
                radius: 12
                color: root.scheme.surface
                border.width: 1
                border.color: root.scheme.outlineVariant
                TextEdit {
                    id: linkText
                    objectName: "linkText"
                    x: 12
                    width: parent.width - 24
                    anchors.verticalCenter: parent.verticalCenter
                    readOnly: true
                    selectByMouse: true
                    activeFocusOnPress: false
                    wrapMode: TextEdit.WrapAnywhere
                    font.family: Theme.textFamily
                    font.pixelSize: Theme.typeScale.bodyMedium.size
                    color: root.invite.link.length > 0 ? root.scheme.onSurface : root.scheme.onSurfaceVariant
                    text: root.invite.link.length > 0 ? root.invite.link : "生成邀请码后显示邀请链接"
                }
            }
            CommonIconButton {
                objectName: "copyButton"
                scheme: root.scheme
                iconName: Icons.contentCopy
                iconColor: root.scheme.onSecondaryContainer
                hoverEnabled: true
                focusPolicy: Qt.StrongFocus
                enabled: root.invite.link.length > 0
                Accessible.name: "复制"
                ToolTip.visible: hovered
                ToolTip.text: "复制"
                Keys.onReturnPressed: clicked()
                onClicked: root.invite.copy(root.invite.link)
                Rectangle {
                    z: -1
                    anchors.fill: parent
                    radius: width / 2
                    color: parent.enabled ? root.scheme.secondaryContainer : Theme.withAlpha(root.scheme.onSurface, 0.12)
                }
            }
        }
    }
}
