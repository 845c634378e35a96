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

    readonly property alias codeRequest: codeRequest

    function validate() {
        const results = [emailField.validate(), passwordField.validate(), confirmField.validate(), codeField.validate()]
        return results.every(ok => ok)
    }
    function submit() {
        if (busy || !validate())
            return
        resetRequested(emailField.text.trim(), codeField.text.trim(), passwordField.text)
    }

    EmailCodeRequest {
        id: codeRequest
        calls: page.calls
        form: EmailCodeRequest.Reset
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
        locked: codeRequest.locked
        countdown: codeRequest.countdown
        buttonBeside: true
        onSend: codeRequest.send(emailField.text.trim(), passwordField.text, confirmField.text)
    }
    AuthMessage {
        objectName: "resetMessage"
        width: parent.width
        centered: true
        text: page.errorText.length > 0 ? page.errorText : codeRequest.message
        error: page.errorText.length > 0 || codeRequest.messageIsError
    }
    PrimaryAuthButton {
        objectName: "resetSubmit"
        width: parent.width
        text: "重置密码"
        loading: page.busy
        onClicked: page.submit()
    }
}
