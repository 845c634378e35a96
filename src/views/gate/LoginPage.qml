import QtQuick
import QtQuick.Controls
import Quorvel.Widgets
import Quorvel.Views.Gate

// The sign-in page. It owns no account logic: the gate hands in the fields' texts, the
// messages and flags, and hears of every action. The form validates only on login.
Rectangle {
    id: page
    property string email
    property string password
    property string errorText
    property string infoText
    // A lasting notice (the sign-in will not be kept), shown beside the other messages.
    property string warningText
    property string appName
    property string appDescription
    property bool busy: false
    property bool remember: false
    signal emailEdited(string text)
    signal passwordEdited(string text)
    signal loginRequested()
    signal rememberToggled(bool value)
    signal toRegister()
    signal toForgotPassword()

    readonly property real windowHeight: Window.window ? Window.window.height : height
    readonly property bool compact: windowHeight < 760
    readonly property bool small: windowHeight < 680
    color: AuthRules.page

    function validate() {
        const a = emailField.validate()
        const b = passwordField.validate()
        return a && b
    }
    function login() {
        if (busy)
            return
        if (validate())
            loginRequested()
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 48)
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}
        Column {
            id: column
            readonly property real margin: page.compact ? 28 : 36
            width: Math.min(420, flick.width - 2 * margin)
            x: (flick.width - width) / 2
            y: Math.max(24, (flick.height - implicitHeight) / 2)
            spacing: 14
            AuthLogo {
                objectName: "loginLogo"
                size: page.small ? 76 : (page.compact ? 88 : 104)
                anchors.horizontalCenter: parent.horizontalCenter
            }
            M3Text {
                objectName: "loginTitle"
                width: parent.width
                text: page.appName.length > 0 ? page.appName : "Quorvel"
                textStyle: page.compact ? "headlineSmall" : "headlineMedium"
                fontWeight: Font.ExtraBold
                color: AuthRules.accent
                horizontalAlignment: Text.AlignHCenter
            }
            M3Text {
                objectName: "loginSubtitle"
                width: parent.width
                text: page.appDescription.length > 0 ? page.appDescription : "The World is Within Reach"
                textStyle: "bodyMedium"
                color: AuthRules.hint
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            Item { width: 1; height: 4 }
            AuthTextField {
                id: emailField
                objectName: "emailField"
                width: parent.width
                hint: "邮箱"
                inputHints: Qt.ImhEmailCharactersOnly
                text: page.email
                validator: text => AuthRules.loginEmail(text)
                onEdited: text => page.emailEdited(text)
            }
            PasswordField {
                id: passwordField
                objectName: "passwordField"
                width: parent.width
                hint: "密码"
                text: page.password
                validator: text => AuthRules.loginPassword(text)
                onEdited: text => page.passwordEdited(text)
                onAccepted: page.login()
            }
            Item {
                objectName: "rememberRow"
                width: parent.width
                height: 36
                AuthCheckBox {
                    objectName: "rememberBox"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "记住密码"
                    checked: page.remember
                    enabled: !page.busy
                    onToggled: page.rememberToggled(checked === true)
                }
                AuthTextButton {
                    objectName: "forgotButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: "忘记密码?"
                    enabled: !page.busy
                    onClicked: page.toForgotPassword()
                }
            }
            AuthMessage {
                objectName: "loginMessage"
                width: parent.width
                gap: 0
                text: page.errorText.length > 0 ? page.errorText : page.infoText
                error: page.errorText.length > 0
            }
            AuthMessage {
                objectName: "loginWarning"
                width: parent.width
                text: page.warningText
                error: true
            }
            PrimaryAuthButton {
                objectName: "loginButton"
                width: parent.width
                text: "登录"
                loading: page.busy
                onClicked: page.login()
            }
            SecondaryAuthButton {
                objectName: "registerButton"
                width: parent.width
                text: "注册账号"
                enabled: !page.busy
                onClicked: page.toRegister()
            }
        }
    }
}
