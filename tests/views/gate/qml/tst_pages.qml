import QtQuick
import QtTest
import Quorvel.Widgets
import Quorvel.Views.Gate

// The sign-in pages on their own (values in, actions out) and the gate's page switching.
Item {
    id: root
    width: 1000
    height: 700

    // A stand-in for the gate's page calls: each call answers when told to.
    QtObject {
        id: fakeCalls
        property var sent: []
        property var pending: null
        function sendEmailCode(email, owner) {
            sent = sent.concat([email])
            pending = pendingComponent.createObject(owner)
            return pending
        }
        function loadGuestConfig(owner) {
            pending = pendingComponent.createObject(owner)
            return pending
        }
    }
    Component {
        id: pendingComponent
        QtObject {
            property var value: null
            signal finished(string error)
        }
    }
    Component { id: loginComponent; LoginPage { width: 1000; height: 700 } }
    Component { id: registerComponent; RegisterPage { width: 1000; height: 700; calls: fakeCalls } }
    Component { id: forgotComponent; ForgotPasswordPage { width: 1000; height: 700; calls: fakeCalls } }
    Component { id: gateComponent; QuorvelAuthGate { width: 1000; height: 700; home: Component { Item { objectName: "homePage" } } } }

    TestCase {
        name: "AuthPages"
        when: windowShown

        function find(item, name) {
            const found = findChild(item, name)
            verify(found !== null, name)
            return found
        }
        function errorOf(field) { return find(field, "fieldError").visible ? find(field, "fieldError").text : "" }
        function type(field, text) {
            const input = find(field, "authInput")
            input.text = text
            input.textEdited()
        }

        function test_login_validates_only_on_submit() {
            const page = createTemporaryObject(loginComponent, root)
            let logins = 0
            page.loginRequested.connect(() => logins++)
            compare(errorOf(find(page, "emailField")), "")
            type(find(page, "emailField"), "   ")
            compare(errorOf(find(page, "emailField")), "", "no validation while typing")
            mouseClick(find(page, "loginButton"))
            compare(errorOf(find(page, "emailField")), "请输入邮箱")
            compare(errorOf(find(page, "passwordField")), "请输入密码")
            compare(logins, 0)
            // No format check and no length rule at login.
            type(find(page, "emailField"), "no-at-sign")
            type(find(page, "passwordField"), "x")
            mouseClick(find(page, "loginButton"))
            compare(logins, 1)
            compare(find(page, "loginTitle").text, "Quorvel")
            compare(find(page, "loginSubtitle").text, "The World is Within Reach")
        }

        function test_login_busy_blocks_everything() {
            const page = createTemporaryObject(loginComponent, root, {email: "a@b.c", password: "x", busy: true})
            let events = 0
            page.loginRequested.connect(() => events++)
            page.toRegister.connect(() => events++)
            page.toForgotPassword.connect(() => events++)
            page.rememberToggled.connect(() => events++)
            verify(!find(page, "loginButton").enabled)
            verify(find(page, "buttonSpinner").visible)
            verify(!find(page, "registerButton").enabled)
            verify(!find(page, "forgotButton").enabled)
            verify(!find(page, "rememberBox").enabled)
            mouseClick(find(page, "loginButton"))
            mouseClick(find(page, "registerButton"))
            mouseClick(find(page, "forgotButton"))
            mouseClick(find(page, "rememberBox"))
            const input = find(find(page, "passwordField"), "authInput")
            input.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(events, 0)
            page.busy = false
            keyClick(Qt.Key_Return)
            compare(events, 1, "Enter logs in once not busy")
        }

        function test_login_message_prefers_the_error() {
            const page = createTemporaryObject(loginComponent, root, {errorText: "错误", infoText: "好"})
            const message = find(page, "loginMessage")
            compare(message.text, "错误")
            verify(message.error)
            page.errorText = ""
            compare(message.text, "好")
            verify(!message.error)
            page.infoText = ""
            verify(!message.visible)
        }

        function test_login_warning_line() {
            const page = createTemporaryObject(loginComponent, root, {errorText: "错误"})
            const warning = find(page, "loginWarning")
            verify(!warning.visible)
            page.warningText = "系统凭据存储不可用"
            verify(warning.visible)
            compare(find(warning, "messageText").text, "系统凭据存储不可用")
            verify(warning.error)
            compare(find(page, "loginMessage").text, "错误", "the other messages stay")
        }

        function test_register_code_request_and_countdown() {
            fakeCalls.sent = []
            const page = createTemporaryObject(registerComponent, root, {initialEmail: "me@example.com",
                handedConfig: {emailVerify: false, inviteForce: false, emailSuffixes: [], termsUrl: ""}})
            const code = find(page, "registerCode")
            compare(code.buttonLabel, "发送")
            code.send()
            compare(find(page, "registerMessage").text, "请先输入密码")
            compare(fakeCalls.sent.length, 0)
            type(find(page, "registerPassword"), "1234567")
            code.send()
            compare(find(page, "registerMessage").text, "密码至少 8 位")
            type(find(page, "registerPassword"), "12345678")
            code.send()
            compare(find(page, "registerMessage").text, "请先确认密码")
            type(find(page, "registerConfirm"), "12345678")
            code.send()
            compare(fakeCalls.sent, ["me@example.com"])
            compare(code.buttonLabel, "发送中")
            verify(!code.buttonEnabled)
            fakeCalls.pending.finished("")
            compare(find(page, "registerMessage").text, "验证码已发送，请查看邮箱")
            verify(!find(page, "registerMessage").error)
            compare(code.buttonLabel, "60s")
            verify(!code.buttonEnabled, "locked through the countdown")
            // The countdown's seconds are the request object's, tested on a hand-driven clock.
            code.send()
            compare(fakeCalls.sent.length, 1, "no second request while locked")
        }

        function test_register_code_request_refused() {
            fakeCalls.sent = []
            const page = createTemporaryObject(registerComponent, root, {initialEmail: "me@example.com",
                handedConfig: {emailVerify: false, inviteForce: false, emailSuffixes: [], termsUrl: ""}})
            const code = find(page, "registerCode")
            type(find(page, "registerPassword"), "12345678")
            type(find(page, "registerConfirm"), "12345678")
            code.send()
            fakeCalls.pending.finished("发送过于频繁")
            // A refused request shows the text as an error and starts no countdown.
            compare(find(page, "registerMessage").text, "发送过于频繁")
            verify(find(page, "registerMessage").error)
            compare(page.codeRequest.countdown, 0)
            compare(code.buttonLabel, "发送")
            verify(code.buttonEnabled)
            code.send()
            compare(fakeCalls.sent, ["me@example.com", "me@example.com"], "asked again at once")
        }

        function test_register_form_and_suffixes() {
            const page = createTemporaryObject(registerComponent, root, {initialEmail: "old@x.com",
                handedConfig: {emailVerify: true, inviteForce: true, emailSuffixes: ["a.com", "b.com"], termsUrl: "ftp://x"}})
            let submitted = null
            page.submitted.connect((email, password, emailCode, inviteCode) => submitted = [email, password, emailCode, inviteCode])
            const email = find(page, "registerEmail")
            verify(email.useSuffixes)
            compare(find(email, "emailNameField").text, "old")
            type(find(email, "emailNameField"), "a b")
            type(find(page, "registerPassword"), "Secret-12")
            type(find(page, "registerConfirm"), "Secret-13")
            type(find(find(page, "registerCode"), "codeField"), "12345")
            page.submit()
            compare(submitted, null)
            compare(errorOf(find(email, "emailNameField")), "只需输入 @ 前面的部分")
            compare(errorOf(find(page, "registerConfirm")), "两次输入的密码不一致")
            compare(errorOf(find(find(page, "registerCode"), "codeField")), "验证码为 6 位数字")
            compare(errorOf(find(page, "registerInvite")), "请输入邀请码")
            compare(find(find(page, "registerInvite"), "authHint").text, "邀请码")
            type(find(email, "emailNameField"), "new")
            email.suffixChosen("b.com")
            type(find(page, "registerConfirm"), "Secret-12")
            type(find(find(page, "registerCode"), "codeField"), " 123456 ")
            type(find(page, "registerInvite"), " INV ")
            page.submit()
            compare(submitted, ["new@b.com", "Secret-12", "123456", "INV"])
            // Strength bars score their own texts.
            compare(find(page, "passwordStrength").score, 4)
        }

        function test_register_loads_its_own_config() {
            const page = createTemporaryObject(registerComponent, root, {initialEmail: ""})
            verify(page.configLoading)
            verify(find(page, "configSpinner").visible)
            fakeCalls.pending.value = {emailVerify: true, inviteForce: false, emailSuffixes: ["q.com"], termsUrl: ""}
            fakeCalls.pending.finished("")
            verify(!page.configLoading)
            compare(page.selectedSuffix, "q.com")
            compare(find(find(page, "registerCode"), "authHint").text, "邮箱验证码")
            compare(find(find(page, "registerInvite"), "authHint").text, "邀请码（选填）")
        }

        function test_forgot_password_form() {
            fakeCalls.sent = []
            const page = createTemporaryObject(forgotComponent, root, {initialEmail: "a@b"})
            let reset = null
            page.resetRequested.connect((email, code, password) => reset = [email, code, password])
            const code = find(page, "resetCode")
            code.send()
            compare(find(page, "resetMessage").text, "请输入正确的邮箱")
            compare(fakeCalls.sent.length, 0)
            type(find(page, "resetEmail"), " a@b.c ")
            code.send()
            compare(find(page, "resetMessage").text, "请先输入新密码")
            page.submit()
            compare(errorOf(find(page, "resetConfirm")), "请再次输入新密码")
            compare(errorOf(find(code, "codeField")), "请输入邮箱验证码")
            type(find(page, "resetPassword"), "new-password")
            type(find(page, "resetConfirm"), "new-password")
            type(find(code, "codeField"), "654321")
            page.submit()
            compare(reset, ["a@b.c", "654321", "new-password"])
            page.busy = true
            verify(!find(page, "resetSubmit").enabled)
            verify(!find(page, "backButton").enabled)
        }

        // Escape goes back on the registration and reset pages, except while they are busy.
        function test_escape_goes_back_data() {
            return [{tag: "register", component: registerComponent, props: {initialEmail: "me@example.com",
                        handedConfig: {emailVerify: false, inviteForce: false, emailSuffixes: [], termsUrl: ""}}},
                    {tag: "reset", component: forgotComponent, props: {initialEmail: "me@example.com"}}]
        }
        function test_escape_goes_back(data) {
            const page = createTemporaryObject(data.component, root, data.props)
            let backs = 0
            page.back.connect(() => backs++)
            page.forceActiveFocus()
            keyClick(Qt.Key_Escape)
            compare(backs, 1)
            page.busy = true
            keyClick(Qt.Key_Escape)
            compare(backs, 1, "not while busy")
        }

        function test_gate_escape_returns_to_login() {
            const gate = createTemporaryObject(gateComponent, root)
            const loader = find(gate, "gatePage")
            tryCompare(gate.gateState, "restoring", false)
            mouseClick(find(loader.item, "registerButton"))
            compare(gate.gateState.view, "register")
            keyClick(Qt.Key_Escape)
            compare(gate.gateState.view, "login")
            mouseClick(find(loader.item, "forgotButton"))
            compare(gate.gateState.view, "forgotPassword")
            keyClick(Qt.Key_Escape)
            compare(gate.gateState.view, "login")
            keyClick(Qt.Key_Escape)
            compare(gate.gateState.view, "login", "the login page has nothing to go back to")
        }

        function test_gate_switches_pages() {
            const gate = createTemporaryObject(gateComponent, root)
            const loader = find(gate, "gatePage")
            // No account service installed: the restore fails onto the login page with its text.
            tryCompare(gate.gateState, "restoring", false)
            compare(gate.gateState.view, "login")
            compare(find(loader.item, "loginMessage").text, "账号服务不可用")
            mouseClick(find(loader.item, "registerButton"))
            compare(gate.gateState.view, "register")
            verify(find(loader.item, "registerSubmit") !== null)
            compare(gate.gateState.errorText, "", "a page link clears the error")
            find(loader.item, "toLoginButton").clicked()
            compare(gate.gateState.view, "login")
            mouseClick(find(loader.item, "forgotButton"))
            compare(gate.gateState.view, "forgotPassword")
            verify(find(loader.item, "resetSubmit") !== null)
            mouseClick(find(loader.item, "backButton"))
            compare(gate.gateState.view, "login")
        }
    }
}
