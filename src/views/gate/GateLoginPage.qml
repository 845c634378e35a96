import QtQuick
import Quorvel.Views.Gate

// The login page joined to the gate's state, loaded by address when shown (see
// GateRegisterPage).
LoginPage {
    required property QuorvelAuthGateState gateState

    email: gateState.email
    password: gateState.password
    errorText: gateState.errorText
    infoText: gateState.infoText
    warningText: gateState.sessionWarning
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
