import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets
import Quorvel.Views.Gate

// A password field, hidden at first; the eye button shows and hides it (an open eye while
// hidden, a crossed-out eye while shown). Without a validator: present and at least 8.
AuthTextField {
    id: field
    property bool passwordHidden: true
    hidden: passwordHidden
    validator: text => AuthRules.newPassword(text)
    trailing: T.AbstractButton {
        id: control
        objectName: "eyeButton"
        width: 40
        height: 40
        hoverEnabled: true
        onClicked: field.passwordHidden = !field.passwordHidden
        background: Item {
            StateLayer {
                radius: width / 2
                exponent: 2
                stateColor: AuthRules.hint
                hovered: control.hovered
                pressed: control.pressed
                focused: control.visualFocus
            }
            FocusRing {
                shapeRadius: width / 2
                borderColor: AuthRules.accent
                shown: control.visualFocus
            }
        }
        contentItem: Icon {
            icon: field.passwordHidden ? Icons.visibility : Icons.visibilityOff
            color: AuthRules.hint
            size: 22
        }
    }
}
