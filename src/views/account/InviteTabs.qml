import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets

// The invitations page's three tabs in a bordered bar 58 px high; the selected one
// faintly tinted, underlined with 3 px of the primary colour and heavier.
Rectangle {
    id: root
    property ColorScheme scheme: Theme.scheme
    property int current: 0
    signal selected(int index)
    implicitHeight: 58
    radius: 14
    clip: true
    color: scheme.surface
    border.width: 1
    border.color: scheme.outlineVariant

    Row {
        anchors.fill: parent
        anchors.margins: 1
        Repeater {
            model: ["数据概览", "我的邀请", "佣金记录"]
            T.AbstractButton {
                id: tab
                required property int index
                required property string modelData
                readonly property bool isCurrent: index === root.current
                objectName: "inviteTab_" + index
                text: modelData
                width: parent.width / 3
                height: parent.height
                hoverEnabled: true
                focusPolicy: Qt.StrongFocus
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: root.selected(index)
                background: Rectangle {
                    color: tab.isCurrent ? Theme.withAlpha(root.scheme.primary, 0.08) : "transparent"
                    StateLayer {
                        stateColor: root.scheme.primary
                        hovered: tab.hovered
                        pressed: tab.pressed
                        focused: tab.visualFocus
                    }
                    Rectangle {
                        objectName: "tabUnderline"
                        visible: tab.isCurrent
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 3
                        color: root.scheme.primary
                    }
                    FocusRing { scheme: root.scheme; shapeRadius: 8; shown: tab.visualFocus }
                }
                contentItem: M3Text {
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    textStyle: "titleSmall"
                    fontWeight: tab.isCurrent ? Font.Bold : Font.Medium
                    color: tab.isCurrent ? root.scheme.primary : root.scheme.onSurfaceVariant
                    text: tab.text
                }
            }
        }
    }
}
