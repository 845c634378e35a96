import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Gate

// The message line: nothing without text; else the text `gap` (14) below the element above
// it, in the theme's error colour or the success green. The page stays white in dark mode,
// so the error colour is the light theme's (the dark theme's pale red reads at 1.7:1 on
// white). In a column that already spaces its rows, the gap is 0: the column's spacing is
// the distance.
Item {
    id: root
    property string text: ""
    property bool error: false
    property bool centered: false
    property real gap: 14
    property ColorScheme scheme: Theme.scheme
    visible: text.length > 0
    implicitHeight: visible ? line.implicitHeight + gap : 0
    M3Text {
        id: line
        objectName: "messageText"
        y: root.gap
        width: parent.width
        text: root.text
        textStyle: "bodyMedium"
        wrapMode: Text.Wrap
        elide: Text.ElideNone
        horizontalAlignment: root.centered ? Text.AlignHCenter : Text.AlignLeft
        color: root.error ? root.scheme.lightError : AuthRules.success
    }
}
