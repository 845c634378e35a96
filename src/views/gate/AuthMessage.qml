import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Gate

// The message line: nothing without text; else the text 14 below the element above it,
// in the theme's error colour or the success green.
Item {
    id: root
    property string text: ""
    property bool error: false
    property bool centered: false
    property ColorScheme scheme: Theme.scheme
    visible: text.length > 0
    implicitHeight: visible ? line.implicitHeight + 14 : 0
    M3Text {
        id: line
        objectName: "messageText"
        y: 14
        width: parent.width
        text: root.text
        textStyle: "bodyMedium"
        wrapMode: Text.Wrap
        elide: Text.ElideNone
        horizontalAlignment: root.centered ? Text.AlignHCenter : Text.AlignLeft
        color: root.error ? root.scheme.error : AuthRules.success
    }
}
