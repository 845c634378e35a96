import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets
import Quorvel.Views.Proxies

// A group's header in the list layout: its icon, name, type and selected proxy; while
// unfolded a locate and a delay-test button; and the fold button. A tap on the card
// folds or unfolds the group too.
CommonCard {
    id: header
    objectName: "listHeader_" + groupName

    required property string groupName
    required property string typeName
    required property string groupIcon
    required property string selectedName
    required property bool unfolded
    // ProxiesIconStyle: 0 none, 1 standard, 2 icon.
    property int iconStyle: 1
    // Set while this group's delay test runs: another press is ignored.
    property bool testing: false

    signal fold(string name)
    signal locate(string name)
    signal testDelay(string name)

    type: "filled"
    radius: Theme.ap(18)
    onClicked: header.fold(header.groupName)
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    Item {
        id: body
        x: 16
        y: 12
        width: header.width - 32
        height: header.height - 24

        Row {
            id: lead
            anchors.left: parent.left
            anchors.right: trail.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 0

            Item {
                objectName: "groupIcon"
                visible: header.iconStyle !== 0
                width: visible ? body.height + 16 : 0
                height: body.height
                RoundedBox {
                    visible: header.iconStyle === 1
                    width: body.height
                    height: body.height
                    radius: 12
                    color: header.scheme.secondaryContainer
                }
                CommonTargetIcon {
                    readonly property real side: header.iconStyle === 1 ? body.height - Theme.ap(12) : body.height - Theme.ap(8)
                    x: (body.height - side) / 2
                    y: (body.height - side) / 2
                    width: side
                    height: side
                    scheme: header.scheme
                    src: header.groupIcon
                }
            }
            Column {
                width: lead.width - (header.iconStyle !== 0 ? body.height + 16 : 0)
                spacing: 4
                // Clipped: text with emoji is rich text, which Qt does not elide, and a long
                // name would run on under the buttons.
                EmojiText {
                    objectName: "headerName"
                    width: parent.width
                    clip: true
                    textStyle: "titleMedium"
                    plainText: header.groupName
                    color: header.scheme.onSurface
                    maximumLineCount: 1
                }
                Row {
                    width: parent.width
                    M3Text {
                        id: typeText
                        objectName: "headerType"
                        textStyle: "labelMedium"
                        text: header.typeName
                        color: header.scheme.onSurfaceVariant
                    }
                    EmojiText {
                        objectName: "headerSelected"
                        visible: header.selectedName.length > 0
                        width: Math.max(0, parent.width - typeText.width)
                        clip: true
                        textStyle: "labelMedium"
                        plainText: "\u00a0· " + header.selectedName
                        color: header.scheme.onSurfaceVariant
                        maximumLineCount: 1
                    }
                }
            }
        }

        Row {
            id: trail
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            CommonIconButton {
                objectName: "headerLocate"
                visible: header.unfolded
                compact: true
                scheme: header.scheme
                iconName: Icons.radioButtonChecked
                iconColor: ProxiesRules.accent
                anchors.verticalCenter: parent.verticalCenter
                onClicked: header.locate(header.groupName)
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
            }
            CommonIconButton {
                objectName: "headerDelayTest"
                visible: header.unfolded
                compact: true
                scheme: header.scheme
                iconName: Icons.networkCheck
                iconColor: ProxiesRules.accent
                anchors.verticalCenter: parent.verticalCenter
                onClicked: if (!header.testing) header.testDelay(header.groupName)
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
            }
            Item { width: 4; height: 1 }
            T.AbstractButton {
                id: expand
                objectName: "headerExpand"
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: 28
                implicitHeight: 28
                hoverEnabled: true
                onClicked: header.fold(header.groupName)
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                background: Rectangle {
                    radius: 14
                    color: Theme.withAlpha(ProxiesRules.accent, 0.12)
                    StateLayer {
                        radius: 14
                        exponent: 2
                        stateColor: ProxiesRules.accent
                        hovered: expand.hovered
                        pressed: expand.pressed
                        focused: expand.visualFocus
                    }
                    FocusRing {
                        scheme: header.scheme
                        shapeRadius: 14
                        shown: expand.visualFocus
                    }
                }
                contentItem: Item {
                    CommonExpandIcon {
                        anchors.centerIn: parent
                        size: 24
                        color: ProxiesRules.accent
                        expand: header.unfolded
                    }
                }
            }
        }
    }
}
