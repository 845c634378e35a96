import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Gate

// Creating an account: e-mail (optionally name + allowed suffix), the password twice with
// strength bars, the e-mail code with its countdown, the invite code and the terms.
AuthScaffold {
    id: page
    property string initialEmail
    property string errorText
    property var handedConfig: null
    property bool busy: false
    // Whatever offers sendEmailCode(email, owner) and loadGuestConfig(owner).
    property var calls: null
    signal submitted(string email, string password, string emailCode, string inviteCode)
    signal termsOpened(url address)

    title: "注册账号"
    subtitle: "创建账号 开启安全高速的网络体验"
    backEnabled: !busy

    property string fullEmail: initialEmail
    property string emailName: initialEmail.indexOf("@") >= 0 ? initialEmail.substring(0, initialEmail.indexOf("@")) : ""
    property var config: handedConfig
    property string selectedSuffix: handedConfig && handedConfig.emailSuffixes && handedConfig.emailSuffixes.length > 0
                                     ? handedConfig.emailSuffixes[0] : ""
    property bool configLoading: handedConfig === null
    readonly property alias codeRequest: codeRequest
    readonly property var suffixes: config && config.emailSuffixes ? config.emailSuffixes : []
    readonly property bool emailVerify: config ? config.emailVerify === true : false
    readonly property bool inviteForce: config ? config.inviteForce === true : false

    function currentEmail() {
        return AuthRules.registrationEmail(fullEmail, emailName, suffixes, selectedSuffix)
    }
    function validate() {
        const results = [emailField.validate(), passwordField.validate(), confirmField.validate(),
                         codeField.validate(), inviteField.validate()]
        return results.every(ok => ok)
    }
    function submit() {
        if (busy || !validate())
            return
        submitted(currentEmail(), passwordField.text, codeField.text.trim(), inviteField.text.trim())
    }

    EmailCodeRequest {
        id: codeRequest
        calls: page.calls
        form: EmailCodeRequest.Registration
    }
    Component.onCompleted: {
        if (handedConfig !== null || !calls)
            return
        const call = calls.loadGuestConfig(page)
        call.finished.connect(error => {
            if (error.length === 0) {
                config = call.value
                selectedSuffix = config.emailSuffixes && config.emailSuffixes.length > 0 ? config.emailSuffixes[0] : ""
            } else {
                config = {emailVerify: false, inviteForce: false, emailSuffixes: [], appName: "", appDescription: "", termsUrl: ""}
            }
            configLoading = false
        })
    }

    AuthSpinner {
        objectName: "configSpinner"
        visible: page.configLoading
        width: 20
        height: visible ? 20 : 0
        anchors.horizontalCenter: parent.horizontalCenter
    }
    RegisterEmailField {
        id: emailField
        objectName: "registerEmail"
        width: parent.width
        fullEmail: page.fullEmail
        emailName: page.emailName
        suffixes: page.suffixes
        selectedSuffix: page.selectedSuffix
        onFullEmailEdited: text => page.fullEmail = text
        onEmailNameEdited: text => page.emailName = text
        onSuffixChosen: suffix => page.selectedSuffix = suffix
    }
    Column {
        width: parent.width
        PasswordField {
            id: passwordField
            objectName: "registerPassword"
            width: parent.width
            hint: "密码"
        }
        PasswordStrengthDivider { objectName: "passwordStrength"; width: parent.width; score: AuthRules.passwordScore(passwordField.text) }
    }
    Column {
        width: parent.width
        PasswordField {
            id: confirmField
            objectName: "registerConfirm"
            width: parent.width
            hint: "确认密码"
            validator: text => AuthRules.confirm(text, passwordField.text, "请再次输入密码")
        }
        PasswordStrengthDivider { objectName: "confirmStrength"; width: parent.width; score: AuthRules.passwordScore(confirmField.text) }
    }
    EmailCodeField {
        id: codeField
        objectName: "registerCode"
        width: parent.width
        required: page.emailVerify
        locked: codeRequest.locked
        countdown: codeRequest.countdown
        buttonBeside: false
        onSend: codeRequest.send(page.currentEmail(), passwordField.text, confirmField.text)
    }
    AuthTextField {
        id: inviteField
        objectName: "registerInvite"
        width: parent.width
        hint: page.inviteForce ? "邀请码" : "邀请码（选填）"
        validator: text => AuthRules.inviteCode(text, page.inviteForce)
    }
    AuthMessage {
        objectName: "registerMessage"
        width: parent.width
        centered: true
        text: page.errorText.length > 0 ? page.errorText : codeRequest.message
        error: page.errorText.length > 0 || codeRequest.messageIsError
    }
    PrimaryAuthButton {
        objectName: "registerSubmit"
        width: parent.width
        text: "注册并登录"
        loading: page.busy
        onClicked: page.submit()
    }
    RegisterTermsText {
        objectName: "registerTerms"
        width: parent.width
        termsUrl: page.config && page.config.termsUrl ? page.config.termsUrl : ""
        onOpenTerms: address => page.termsOpened(address)
    }
    AuthTextButton {
        objectName: "toLoginButton"
        anchors.horizontalCenter: parent.horizontalCenter
        text: "已有账号，去登录"
        enabled: !page.busy
        onClicked: page.back()
    }
}
