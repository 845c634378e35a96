import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Gate

// One sign-in page for the pixel checks, in the theme, text scale and state given.
Item {
    id: root
    property string page: "login"
    property bool dark: false
    property real textScale: 1.0
    // Off: the code field shows its long optional hint.
    property bool emailVerify: true
    // The login page's message: an error, or (with no error) an information line.
    property string loginError: "邮箱或密码错误"
    property string loginInfo: ""
    Binding { target: Theme.scheme; property: "dark"; value: root.dark }
    Binding { target: Theme; property: "textScale"; value: root.textScale }
    // Behind the pages: the provider edition's page background, which the sign-in pages cover.
    Rectangle { anchors.fill: parent; color: Theme.pageBackground }

    QtObject {
        id: calls
        function sendEmailCode(email, owner) { return null }
        function loadGuestConfig(owner) { return null }
    }
    Loader {
        id: loader
        objectName: "pageLoader"
        anchors.fill: parent
        sourceComponent: root.page === "login" ? login : root.page === "register" ? register
                       : root.page === "forgot" ? forgot : loading
    }
    Component {
        id: login
        LoginPage {
            email: "demo@example.com"
            password: "secret"
            remember: true
            errorText: root.loginError
            infoText: root.loginInfo
        }
    }
    Component {
        id: register
        RegisterPage {
            initialEmail: "demo@example.com"
            handedConfig: ({emailVerify: root.emailVerify, inviteForce: false, emailSuffixes: [], termsUrl: "https://example.com/tos"})
            calls: calls
            Component.onCompleted: {
                const field = findField(this, "registerPassword")
                field.text = "abcdEF12"
            }
            function findField(item, name) {
                for (let i = 0; i < item.children.length; ++i) {
                    const c = item.children[i]
                    if (c.objectName === name)
                        return c
                    const r = findField(c, name)
                    if (r)
                        return r
                }
                return null
            }
        }
    }
    Component {
        id: forgot
        ForgotPasswordPage {
            initialEmail: "demo@example.com"
            calls: calls
            errorText: "验证码错误"
        }
    }
    Component {
        id: loading
        QuorvelLoadingPage {
            statusText: "加载线路中"
            appName: "Quorvel"
            appDescription: "demo"
        }
    }
}
