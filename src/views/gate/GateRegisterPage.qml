import QtQuick
import Quorvel.Views.Gate

// The registration page joined to the gate's state. The gate loads it by address only
// when it is shown, so its raised back button's effect module stays out of the start-up.
RegisterPage {
    required property QuorvelAuthGateState gateState
    required property var openUrl

    initialEmail: gateState.email
    errorText: gateState.errorText
    handedConfig: gateState.hasGuestConfig ? gateState.guestConfig : null
    busy: gateState.busy
    calls: gateState
    onBack: gateState.backToLogin()
    onSubmitted: (email, password, emailCode, inviteCode) => gateState.registerAccount(email, password, emailCode, inviteCode)
    onTermsOpened: address => openUrl(address)
}
