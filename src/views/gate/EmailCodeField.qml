import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets
import Quorvel.Views.Gate

// The e-mail code field with its send button: inside the field as a text button, or
// beside it as a filled accent button of 78 × 50. The button reads the countdown ("59s"),
// "发送中" while locked, else "发送", and is enabled exactly when not locked.
Item {
    id: root
    property alias text: field.text
    property alias field: field
    property bool locked: false
    property int countdown: 0
    property bool required: true
    property bool buttonBeside: false
    signal send()

    readonly property string buttonLabel: AuthRules.codeLabel(countdown, locked)
    readonly property bool buttonEnabled: !locked
    function validate() { return field.validate() }

    implicitWidth: 300
    implicitHeight: field.implicitHeight

    AuthTextField {
        id: field
        objectName: "codeField"
        width: root.buttonBeside ? parent.width - 88 : parent.width
        hint: root.required ? "邮箱验证码" : "邮箱验证码（开启邮箱验证时必填）"
        inputHints: Qt.ImhDigitsOnly
        validator: text => AuthRules.emailCode(text, root.required)
        trailing: root.buttonBeside ? null : insideButton
    }
    AuthTextButton {
        id: insideButton
        objectName: "sendInside"
        visible: !root.buttonBeside
        text: root.buttonLabel
        enabled: root.buttonEnabled
        textColor: AuthRules.accent
        onClicked: root.send()
    }
    T.Button {
        id: besideButton
        objectName: "sendBeside"
        visible: root.buttonBeside
        x: parent.width - 78
        width: 78
        height: 50
        text: root.buttonLabel
        enabled: root.buttonEnabled
        onClicked: root.send()
        background: RoundedBox {
            radius: 10
            exponent: 2
            color: besideButton.enabled ? AuthRules.accent : Theme.withAlpha(AuthRules.accent, 0.45)
        }
        contentItem: M3Text {
            text: besideButton.text
            textStyle: "titleSmall"
            fontWeight: Font.ExtraBold
            color: "white"
            horizontalAlignment: Text.AlignHCenter
        }
    }
}
