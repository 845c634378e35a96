import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Gate

// The home screen behind the account: the loading page while restoring or finishing a
// sign-in, the chosen sign-in page while signed out, else `home`.
Item {
    id: gate
    property Component home
    property alias gateState: gateState
    // Opens the terms in the external browser; the application sets it.
    property var openUrl: address => Qt.openUrlExternally(address)

    QuorvelAuthGateState { id: gateState }

    Component {
        id: loadingComponent
        QuorvelLoadingPage {
            statusText: gateState.statusText
            appName: gateState.appName.length > 0 ? gateState.appName : "Quorvel"
            appDescription: gateState.appDescription
        }
    }
    // The sign-in pages are loaded by address when first shown: the first frame shows
    // the loading page, and their types (with the effect module of the raised back
    // button) would otherwise be loaded before it.
    Loader {
        id: pageLoader
        objectName: "gatePage"
        anchors.fill: parent
        readonly property string view: gateState.view
        onViewChanged: show()
        Component.onCompleted: show()
        function show() {
            if (view === "loading")
                sourceComponent = loadingComponent
            else if (view === "home")
                sourceComponent = gate.home
            else if (view === "register")
                setSource("GateRegisterPage.qml", {gateState: gateState, openUrl: address => gate.openUrl(address)})
            else if (view === "forgotPassword")
                setSource("GateForgotPasswordPage.qml", {gateState: gateState})
            else
                setSource("GateLoginPage.qml", {gateState: gateState})
        }
    }
    onHomeChanged: if (pageLoader.view === "home") pageLoader.show()

    // The restore starts once the first frame is on screen.
    Connections {
        id: firstFrame
        target: gate.Window.window
        ignoreUnknownSignals: true
        function onFrameSwapped() {
            firstFrame.enabled = false
            gateState.start()
        }
    }
    Component.onCompleted: if (!gate.Window.window) Qt.callLater(gateState.start)
}
