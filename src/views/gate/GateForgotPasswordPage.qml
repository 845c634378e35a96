import QtQuick
import Quorvel.Views.Gate

// The password-reset page joined to the gate's state, loaded by address when shown (see
// GateRegisterPage).
ForgotPasswordPage {
    required property QuorvelAuthGateState gateState

    initialEmail: gateState.email
    errorText: gateState.errorText
    busy: gateState.busy
    calls: gateState
    onBack: gateState.backToLogin()
    onResetRequested: (email, emailCode, password) => gateState.resetPassword(email, emailCode, password)
}
