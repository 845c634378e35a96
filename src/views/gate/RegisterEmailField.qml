import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets
import Quorvel.Views.Gate

// The registration e-mail: a plain e-mail field, or, when the panel allows only some
// domains and one is selected, a name field (6 parts) and a suffix drop-down (5 parts).
Item {
    id: root
    property string fullEmail: ""
    property string emailName: ""
    property var suffixes: []
    property string selectedSuffix: ""
    signal fullEmailEdited(string text)
    signal emailNameEdited(string text)
    signal suffixChosen(string suffix)

    readonly property bool useSuffixes: suffixes.length > 0 && selectedSuffix.length > 0
    property string suffixError: ""
    function validate() {
        if (!useSuffixes)
            return full.validate()
        const nameOk = name.validate()
        suffixError = AuthRules.suffix(selectedSuffix)
        return nameOk && suffixError.length === 0
    }

    implicitWidth: 300
    implicitHeight: useSuffixes ? Math.max(name.implicitHeight, suffixBox.height + (suffixError.length ? 22 : 0))
                                : full.implicitHeight

    AuthTextField {
        id: full
        objectName: "fullEmailField"
        visible: !root.useSuffixes
        width: parent.width
        hint: "邮箱"
        inputHints: Qt.ImhEmailCharactersOnly
        text: root.fullEmail
        validator: text => AuthRules.emailField(text)
        onEdited: text => root.fullEmailEdited(text)
    }
    AuthTextField {
        id: name
        objectName: "emailNameField"
        visible: root.useSuffixes
        width: (parent.width - 10) * 6 / 11
        hint: "邮箱"
        inputHints: Qt.ImhEmailCharactersOnly
        text: root.emailName
        validator: text => AuthRules.emailName(text)
        onEdited: text => root.emailNameEdited(text)
    }
    T.ComboBox {
        id: suffixBox
        objectName: "suffixBox"
        visible: root.useSuffixes
        x: name.width + 10
        width: parent.width - x
        height: 50
        model: root.suffixes
        displayText: currentIndex >= 0 ? "@" + currentText : "后缀"
        currentIndex: root.suffixes.indexOf(root.selectedSuffix)
        onActivated: index => root.suffixChosen(root.suffixes[index])
        indicator: Icon {
            x: suffixBox.width - width - 10
            anchors.verticalCenter: parent.verticalCenter
            icon: Icons.expandMore
            size: 22
            color: AuthRules.hint
        }
        contentItem: M3Text {
            leftPadding: 15
            rightPadding: 36
            text: suffixBox.displayText
            font.pixelSize: Math.round(16 * Theme.textScale)
            color: suffixBox.currentIndex >= 0 ? AuthRules.fieldText : AuthRules.hint
            elide: Text.ElideRight
        }
        background: RoundedBox {
            radius: 6
            exponent: 2
            color: AuthRules.page
            borderWidth: suffixBox.activeFocus ? 1.4 : 1.2
            borderColor: root.suffixError.length ? Theme.scheme.lightError
                         : (suffixBox.activeFocus ? AuthRules.accent : AuthRules.border)
        }
        delegate: T.ItemDelegate {
            required property int index
            required property var modelData
            width: suffixBox.width
            height: 44
            highlighted: suffixBox.highlightedIndex === index
            contentItem: M3Text {
                leftPadding: 15
                text: "@" + modelData
                font.pixelSize: Math.round(16 * Theme.textScale)
                color: AuthRules.fieldText
                elide: Text.ElideRight
            }
            background: Rectangle { color: highlighted ? Theme.withAlpha(AuthRules.accent, 0.08) : AuthRules.page }
        }
        popup: T.Popup {
            y: suffixBox.height + 4
            width: suffixBox.width
            implicitHeight: Math.min(contentItem.implicitHeight, 260)
            padding: 0
            contentItem: ListView {
                clip: true
                implicitHeight: contentHeight
                model: suffixBox.popup.visible ? suffixBox.delegateModel : null
                currentIndex: suffixBox.highlightedIndex
            }
            background: Rectangle { color: AuthRules.page; border.color: AuthRules.border; radius: 6 }
        }
    }
    M3Text {
        visible: root.useSuffixes && root.suffixError.length > 0
        x: suffixBox.x + 15
        y: suffixBox.height + 6
        textStyle: "bodySmall"
        text: root.suffixError
        color: Theme.scheme.lightError
    }
}
