import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Gate

// Setting a new password with an e-mail code: the e-mail, the new password twice with
// strength bars and the code with its send button beside the field.
AuthScaffold {
    id: page
    property string initialEmail
    property string errorText
    property bool busy: false
    property var calls: null
    signal resetRequested(string email, string emailCode, string password)

    title: "重置密码"
    subtitle: ""
    backEnabled: !busy

    property bool sending: false
    property int countdown: 0
    property string pageMessage: ""
    property bool pageMessageIsError: false

    function validatePasswordBeforeCode() {
        const text = AuthRules.beforeCode(passwordField.text, confirmField.text, true)
        if (text.length === 0)
            return true
        pageMessage = text
        pageMessageIsError = true
        return false
    }
    function sendCode() {
        const address = emailField.text.trim()
        if (!AuthRules.isValidEmail(address)) {
            pageMessage = "请输入正确的邮箱"
            pageMessageIsError = true
            return
        }
        if (!validatePasswordBeforeCode())
            return
        sending = true
        pageMessage = ""
        const call = calls.sendEmailCode(address, page)
        call.finished.connect(error => {
            if (error.length === 0) {
                pageMessage = "验证码已发送，请查看邮箱"
                pageMessageIsError = false
                countdownTimer.stop()
                countdown = 60
                countdownTimer.start()
            } else {
                pageMessage = error
                pageMessageIsError = true
            }
            sending = false
        })
    }
    function validate() {
        const results = [emailField.validate(), passwordField.validate(), confirmField.validate(), codeField.validate()]
        return results.every(ok => ok)
    }
    function submit() {
        if (busy || !validate())
            return
        resetRequested(emailField.text.trim(), codeField.text.trim(), passwordField.text)
    }

    Timer {
        id: countdownTimer
        interval: 1000
        repeat: true
        onTriggered: {
            page.countdown -= 1
            if (page.countdown <= 0)
                stop()
        }
    }

    AuthTextField {
        id: emailField
        objectName: "resetEmail"
        width: parent.width
        hint: "邮箱"
        inputHints: Qt.ImhEmailCharactersOnly
        text: page.initialEmail
        validator: text => AuthRules.emailField(text)
    }
    Column {
        width: parent.width
        PasswordField {
            id: passwordField
            objectName: "resetPassword"
            width: parent.width
            hint: "新密码"
        }
        PasswordStrengthDivider { objectName: "passwordStrength"; width: parent.width; score: AuthRules.passwordScore(passwordField.text) }
    }
    Column {
        width: parent.width
        PasswordField {
            id: confirmField
            objectName: "resetConfirm"
            width: parent.width
            hint: "确认新密码"
            validator: text => AuthRules.confirm(text, passwordField.text, "请再次输入新密码")
        }
        PasswordStrengthDivider { objectName: "confirmStrength"; width: parent.width; score: AuthRules.passwordScore(confirmField.text) }
    }
    EmailCodeField {
        id: codeField
        objectName: "resetCode"
        width: parent.width
        required: true
        locked: page.sending || page.countdown > 0
        countdown: page.countdown
        buttonBeside: true
        onSend: page.sendCode()
    }
    AuthMessage {
        objectName: "resetMessage"
        width: parent.width
        centered: true
        text: page.errorText.length > 0 ? page.errorText : page.pageMessage
        error: page.errorText.length > 0 || page.pageMessageIsError
    }
    PrimaryAuthButton {
        objectName: "resetSubmit"
        width: parent.width
        text: "重置密码"
        loading: page.busy
        onClicked: page.submit()
    }
}
