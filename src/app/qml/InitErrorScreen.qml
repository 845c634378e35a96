import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// The bare window shown when start-up fails: nothing else of the client runs. It uses the
// default light theme only, shows the error and its stack trace, and copies both.
ApplicationWindow {
    id: window
    property string error
    property string stackTrace
    readonly property color errorColor: "#B3261E"
    readonly property color textOnErrorColor: "#FFFFFF"
    readonly property color errorContainer: "#F9DEDC"

    title: "Init Failed"
    width: 1000
    height: 700
    visible: true
    color: "#FEF7FF"
    Material.theme: Material.Light

    header: ToolBar {
        objectName: "initFailedBar"
        Material.background: window.errorColor
        height: 56
        Label {
            anchors.verticalCenter: parent.verticalCenter
            x: 16
            text: "Init Failed"
            color: window.textOnErrorColor
            font.pixelSize: 22
        }
    }

    function detailsText() {
        return "=== ERROR ===\n" + window.error + "\n\n=== STACK TRACE ===\n" + window.stackTrace
    }
    function copyDetails() {
        clipboardHelper.text = detailsText()
        clipboardHelper.selectAll()
        clipboardHelper.copy()
        copiedNote.visible = true
        copiedTimer.restart()
    }
    // The icons come from the shipped symbol font itself: the system's fonts may have no
    // warning or copy sign (Xvfb drew an empty box for the copy sign and placed the warning
    // sign's fallback glyph outside its row), and the kit that normally installs the font
    // does not run here.
    FontLoader { id: symbols; source: "qrc:/quorvel/fonts/MaterialSymbolsOutlined.ttf" }

    // QML has no clipboard of its own: a hidden text field copies for us.
    TextEdit { id: clipboardHelper; visible: false }

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 96
        clip: true
        ColumnLayout {
            id: column
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 12
            RowLayout {
                spacing: 12
                Label {
                    objectName: "warningIcon"
                    Layout.preferredWidth: 32
                    Layout.preferredHeight: 32
                    text: "\ue002"
                    font.family: symbols.name
                    font.pixelSize: 32
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: window.errorColor
                }
                Label {
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    font.bold: true
                    text: "The application encountered a critical error during startup and cannot continue."
                }
            }
            Label { text: "Error Details:"; font.bold: true }
            Rectangle {
                objectName: "errorBox"
                Layout.fillWidth: true
                implicitHeight: errorText.implicitHeight + 24
                color: window.errorContainer
                border.color: window.errorColor
                border.width: 1
                radius: 8
                TextEdit {
                    id: errorText
                    x: 12; y: 12
                    width: parent.width - 24
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    text: window.error
                    color: window.errorColor
                }
            }
            Label { text: "Stack Trace:"; font.bold: true }
            Rectangle {
                objectName: "stackBox"
                Layout.fillWidth: true
                implicitHeight: stackText.implicitHeight + 24
                color: "#EEEEEE"
                radius: 8
                TextEdit {
                    id: stackText
                    x: 12; y: 12
                    width: parent.width - 24
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    font.family: "monospace"
                    font.pixelSize: 12
                    text: window.stackTrace
                }
            }
        }
    }

    RoundButton {
        id: copyButton
        objectName: "copyDetailsButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        radius: 16
        width: implicitWidth
        Material.background: window.errorColor
        Material.foreground: window.textOnErrorColor
        text: "Copy Details"
        leftPadding: 16
        rightPadding: 20
        contentItem: Row {
            spacing: 8
            Label {
                objectName: "copyIcon"
                anchors.verticalCenter: parent.verticalCenter
                text: "\ue14d"
                font.family: symbols.name
                font.pixelSize: 18
                color: window.textOnErrorColor
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: copyButton.text
                font: copyButton.font
                color: window.textOnErrorColor
            }
        }
        onClicked: window.copyDetails()
    }

    Rectangle {
        id: copiedNote
        objectName: "copiedNote"
        visible: false
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        width: copiedLabel.implicitWidth + 32
        height: 48
        radius: 4
        color: "#323232"
        Label { id: copiedLabel; anchors.centerIn: parent; color: "white"; text: "Error details copied to clipboard" }
        Timer { id: copiedTimer; interval: 2000; onTriggered: copiedNote.visible = false }
    }
}
