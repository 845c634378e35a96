import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Quorvel.Widgets

// The find bar above the code: match text ("3/12" or "none"), previous and next, close,
// and the find input with the case and regular-expression toggles. The panel takes no
// room while find mode is off.
Rectangle {
    id: root
    property ColorScheme scheme: Theme.scheme
    required property CodeView view
    property bool isMobile: false
    property bool active: false
    readonly property int panelHeight: isMobile ? 104 + 8 : 52 + 8
    readonly property bool hasResult: view.matchCount > 0
    readonly property string matchText: hasResult ? (view.currentMatch + 1) + "/" + view.matchCount : qsTr("none")
    property alias findField: findField
    signal closeRequested()

    implicitHeight: active ? panelHeight : 0
    height: implicitHeight
    visible: active
    color: "transparent"
    clip: true

    function open() {
        active = true
        findField.forceActiveFocus()
        findField.selectAll()
    }
    function close() {
        active = false
        view.findPattern = ""
        view.forceActiveFocus()
    }

    Rectangle {
        id: box
        objectName: "findPanelBox"
        anchors.left: parent.left
        anchors.right: parent.right
        height: root.panelHeight - 8
        color: root.scheme.surface

        ColumnLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            anchors.topMargin: 12
            anchors.bottomMargin: 12
            spacing: 0

            // Desktop: one row, the input first; mobile: the match row, a gap of 12, then
            // the input. One grid, so the find field keeps its text and focus across both.
            GridLayout {
                Layout.fillWidth: true
                columns: 2
                rowSpacing: 12
                columnSpacing: 12
                RowLayout {
                    id: findRow
                    Layout.row: root.isMobile ? 1 : 0
                    Layout.column: 0
                    Layout.fillWidth: root.isMobile
                    Layout.preferredWidth: root.isMobile ? -1 : Math.min(360, root.width / 2)
                    spacing: 8
                    EditorField {
                        id: findField
                        objectName: "findField"
                        Layout.fillWidth: true
                        placeholderText: qsTr("Search")
                        onTextChanged: root.view.findPattern = text
                        onAccepted: {
                            if (!root.hasResult)
                                return
                            root.view.findNext()
                            findField.forceActiveFocus()
                        }
                        Keys.onEscapePressed: root.closeRequested()
                    }
                    CheckText {
                        objectName: "findCase"
                        label: "Aa"
                        on: root.view.findCaseSensitive
                        onClicked: root.view.findCaseSensitive = !root.view.findCaseSensitive
                    }
                    CheckText {
                        objectName: "findRegex"
                        label: ".*"
                        on: root.view.findRegex
                        onClicked: root.view.findRegex = !root.view.findRegex
                    }
                    Item { implicitWidth: 4 }
                }
                RowLayout {
                    Layout.row: 0
                    Layout.column: root.isMobile ? 0 : 1
                    Layout.fillWidth: true
                    spacing: 0
                    M3Text {
                        objectName: "findMatchText"
                        textStyle: "bodyMedium"
                        text: root.matchText
                        color: root.scheme.onSurface
                    }
                    Item { Layout.fillWidth: true }
                    Row {
                        spacing: 2
                        MinIconButton {
                            objectName: "findPrevious"
                            focusPolicy: Qt.NoFocus
                            enabled: root.hasResult
                            iconName: Icons.arrowUpward
                            onClicked: root.view.findPrevious()
                        }
                        MinIconButton {
                            objectName: "findNext"
                            focusPolicy: Qt.NoFocus
                            enabled: root.hasResult
                            iconName: Icons.arrowDownward
                            onClicked: root.view.findNext()
                        }
                        Item { width: 2; height: 1 }
                        FilledTonalButton {
                            objectName: "findClose"
                            compact: true
                            implicitWidth: 28
                            implicitHeight: 28
                            leftPadding: 0
                            rightPadding: 0
                            contentItem: Item {
                                Icon { anchors.centerIn: parent; icon: Icons.close; size: 16; color: root.scheme.onSecondaryContainer }
                            }
                            onClicked: root.closeRequested()
                        }
                    }
                }
            }
        }
    }

    component EditorField: TextField {
        font.family: Theme.textFamily
        font.pixelSize: Theme.typeScale.bodyMedium.size
        implicitHeight: Theme.measure.bodyMediumHeight + 16
        leftPadding: 12
        rightPadding: 12
        topPadding: 0
        bottomPadding: 0
        verticalAlignment: TextInput.AlignVCenter
        color: root.scheme.onSurface
        placeholderTextColor: root.scheme.onSurfaceVariant
        selectByMouse: true
        background: Rectangle {
            radius: 4
            color: "transparent"
            border.width: parent.activeFocus ? 2 : 1
            border.color: parent.activeFocus ? root.scheme.primary : root.scheme.outline
        }
    }

    // The compact icon button of this row: a 16-px glyph in a 24-px hit circle.
    component MinIconButton: T.AbstractButton {
        id: minButton
        property string iconName
        property color iconColor: root.scheme.onSurfaceVariant
        readonly property real iconSize: 16
        implicitWidth: 24
        implicitHeight: 24
        background: StateLayer {
            radius: width / 2
            exponent: 2
            stateColor: minButton.iconColor
            hovered: minButton.hovered
            pressed: minButton.pressed
        }
        contentItem: Item {
            Icon {
                anchors.centerIn: parent
                icon: minButton.iconName
                size: minButton.iconSize
                color: minButton.iconColor
                opacity: minButton.enabled ? 1 : 0.38
            }
        }
    }

    component CheckText: FilledTonalButton {
        id: check
        property string label
        property bool on: false
        implicitWidth: 28
        implicitHeight: 28
        focusPolicy: Qt.NoFocus
        leftPadding: 2
        rightPadding: 2
        topPadding: 2
        bottomPadding: 2
        background: RoundedBox {
            radius: 14
            exponent: 2
            color: check.on ? root.scheme.secondaryContainer : "transparent"
            StateLayer {
                radius: 14
                exponent: 2
                stateColor: root.scheme.onSecondaryContainer
                hovered: check.hovered
                pressed: check.pressed
            }
        }
        contentItem: M3Text {
            textStyle: "bodySmall"
            text: check.label
            horizontalAlignment: Text.AlignHCenter
            color: check.on ? root.scheme.onSecondaryContainer : root.scheme.onSurfaceVariant
        }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
    }
}
