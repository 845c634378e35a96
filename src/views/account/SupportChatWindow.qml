import QtQuick
import QtQuick.Window
import QtWebEngine
import Quorvel.Widgets
import Quorvel.Views.Account

// The support chat's window: a 42-px title bar of the kit in place of the system's
// (drag to move, minimise, close) over the chat service's page. Navigation is
// decided by SupportChatGate; new windows leave for the system browser.
Window {
    id: root
    objectName: "supportChatWindow"

    required property url chatUrl
    required property string chatHost
    required property WebEngineProfile chatProfile
    property ColorScheme scheme: Theme.scheme
    // The page's last finished load, for the window's callers and tests.
    property int loadStatus: -1
    readonly property alias view: chatView

    title: "在线客服"
    width: 410
    height: 680
    minimumWidth: 320
    minimumHeight: 400
    flags: Qt.Window | Qt.FramelessWindowHint
    color: scheme.surface
    visible: true

    SupportChatGate {
        id: gate
        chatHost: root.chatHost
    }

    Rectangle {
        id: titleBar
        objectName: "chatTitleBar"
        anchors.left: parent.left
        anchors.right: parent.right
        height: 42
        color: root.scheme.surfaceContainer

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton
            onPressed: root.startSystemMove()
        }
        M3Text {
            objectName: "chatTitle"
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.right: buttons.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            textStyle: "titleMedium"
            text: root.title
            color: root.scheme.onSurface
            elide: Text.ElideRight
        }
        Row {
            id: buttons
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            CommonIconButton {
                objectName: "chatMinimize"
                scheme: root.scheme
                compact: true
                focusPolicy: Qt.StrongFocus
                iconName: Icons.remove
                onClicked: root.showMinimized()
            }
            CommonIconButton {
                objectName: "chatClose"
                scheme: root.scheme
                compact: true
                focusPolicy: Qt.StrongFocus
                iconName: Icons.close
                onClicked: root.close()
            }
        }
    }

    WebEngineView {
        id: chatView
        objectName: "chatView"
        anchors.top: titleBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        profile: root.chatProfile
        backgroundColor: root.scheme.surface
        settings.localContentCanAccessFileUrls: false
        settings.localContentCanAccessRemoteUrls: false
        settings.pluginsEnabled: false
        url: root.chatUrl

        onNavigationRequested: function(request) {
            if (gate.admit(request.url, request.isMainFrame))
                request.accept()
            else
                request.reject()
        }
        onNewWindowRequested: function(request) {
            gate.openOutside(request.requestedUrl)
        }
        // Answered at once rather than left pending: the page learns it was refused
        // and carries on without the right.
        onFeaturePermissionRequested: function(securityOrigin, feature) {
            chatView.grantFeaturePermission(securityOrigin, feature, gate.grants(feature))
        }
        // The page reads no folder of the user's and becomes no handler of links;
        // a file to send still goes through the file dialog, where the user picks it.
        onFileSystemAccessRequested: function(request) {
            request.reject()
        }
        onRegisterProtocolHandlerRequested: function(request) {
            request.reject()
        }
        onLoadingChanged: function(info) {
            if (info.status !== WebEngineView.LoadStartedStatus)
                root.loadStatus = info.status
        }
    }

    // Without the system's frame the window's edges resize it.
    Repeater {
        model: [
            { edges: Qt.LeftEdge, cursor: Qt.SizeHorCursor },
            { edges: Qt.RightEdge, cursor: Qt.SizeHorCursor },
            { edges: Qt.BottomEdge, cursor: Qt.SizeVerCursor },
            { edges: Qt.BottomEdge | Qt.RightEdge, cursor: Qt.SizeFDiagCursor }
        ]
        delegate: MouseArea {
            required property var modelData
            readonly property int grip: 4
            x: (modelData.edges & Qt.RightEdge) ? root.width - grip : 0
            y: (modelData.edges & Qt.BottomEdge) ? root.height - grip : titleBar.height
            width: (modelData.edges & (Qt.LeftEdge | Qt.RightEdge)) ? grip : root.width
            height: (modelData.edges & Qt.BottomEdge) ? grip : root.height - titleBar.height
            cursorShape: modelData.cursor
            onPressed: root.startSystemResize(modelData.edges)
        }
    }
}
