import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets
import Quorvel.Views.Account

// Three segments "普通", "重要", "紧急"; exactly one is selected.
Rectangle {
    id: root
    property ColorScheme scheme: Theme.scheme
    property int level: 1
    signal chosen(int level)
    implicitHeight: 40
    radius: height / 2
    color: "transparent"
    border.width: 1
    border.color: scheme.outline
    clip: true

    Row {
        anchors.fill: parent
        Repeater {
            model: 3
            T.AbstractButton {
                id: segment
                required property int index
                readonly property bool isCurrent: index === root.level
                objectName: "levelSegment_" + index
                width: root.width / 3
                height: root.height
                hoverEnabled: true
                focusPolicy: Qt.StrongFocus
                text: AccountRules.levelText(index)
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: root.chosen(index)
                background: Rectangle {
                    color: segment.isCurrent ? root.scheme.secondaryContainer : "transparent"
                    Rectangle {
                        visible: segment.index > 0
                        width: 1
                        height: parent.height
                        color: root.scheme.outline
                    }
                    StateLayer {
                        stateColor: root.scheme.onSurface
                        hovered: segment.hovered
                        pressed: segment.pressed
                        focused: segment.visualFocus
                    }
                    FocusRing { scheme: root.scheme; shapeRadius: 8; shown: segment.visualFocus }
                }
                contentItem: Item {
                    Row {
                        anchors.centerIn: parent
                        spacing: 6
                        Icon {
                            visible: segment.isCurrent
                            anchors.verticalCenter: parent.verticalCenter
                            icon: Icons.check
                            size: 18
                            color: root.scheme.onSecondaryContainer
                        }
                        M3Text {
                            anchors.verticalCenter: parent.verticalCenter
                            textStyle: "labelLarge"
                            color: segment.isCurrent ? root.scheme.onSecondaryContainer : root.scheme.onSurface
                            text: segment.text
                        }
                    }
                }
            }
        }
    }
}
