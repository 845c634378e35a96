import QtQuick
import Quorvel.Widgets
import Quorvel.Account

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
    Component {
        id: loginComponent
        LoginPage {
            email: gateState.email
            password: gateState.password
            errorText: gateState.errorText
            infoText: gateState.infoText
            appName: gateState.appName
            appDescription: gateState.appDescription
            busy: gateState.busy
            remember: gateState.remember
            onEmailEdited: text => gateState.email = text
            onPasswordEdited: text => gateState.password = text
            onLoginRequested: gateState.login()
            onRememberToggled: value => gateState.remember = value
            onToRegister: gateState.showRegister()
            onToForgotPassword: gateState.showForgotPassword()
        }
    }
    Component {
        id: registerComponent
        RegisterPage {
            initialEmail: gateState.email
            errorText: gateState.errorText
            handedConfig: gateState.hasGuestConfig ? gateState.guestConfig : null
            busy: gateState.busy
            calls: gateState
            onBack: gateState.backToLogin()
            onSubmitted: (email, password, emailCode, inviteCode) => gateState.registerAccount(email, password, emailCode, inviteCode)
            onTermsOpened: address => gate.openUrl(address)
        }
    }
    Component {
        id: forgotComponent
        ForgotPasswordPage {
            initialEmail: gateState.email
            errorText: gateState.errorText
            busy: gateState.busy
            calls: gateState
            onBack: gateState.backToLogin()
            onResetRequested: (email, emailCode, password) => gateState.resetPassword(email, emailCode, password)
        }
    }

    Loader {
        id: pageLoader
        objectName: "gatePage"
        anchors.fill: parent
        readonly property string view: gateState.view
        sourceComponent: view === "loading" ? loadingComponent
                       : view === "home" ? gate.home
                       : view === "register" ? registerComponent
                       : view === "forgotPassword" ? forgotComponent
                       : loginComponent
    }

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
