import QtQuick
import QtQuick.Controls
import Quorvel.Widgets
import Quorvel.Views.Gate

// The white sign-in page: the title in the accent, an optional subtitle, the form
// (centred, scrollable, at most 420 wide, margins 36 or 28 compact) and the back
// button floating at the top left.
Rectangle {
    id: root
    property string title
    property string subtitle
    property bool backEnabled: true
    property bool showBack: true
    default property alias form: formColumn.data
    readonly property real windowHeight: Window.window ? Window.window.height : height
    readonly property bool compact: windowHeight < 760
    signal back()
    color: AuthRules.page

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, content.implicitHeight + 2 * content.y)
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}
        Column {
            id: content
            readonly property real margin: root.compact ? 28 : 36
            width: Math.min(420, flick.width - 2 * margin)
            x: (flick.width - width) / 2
            y: Math.max((root.showBack ? backButton.y + backButton.height + 16 : 24),
                        (flick.height - implicitHeight) / 2)
            spacing: 0
            M3Text {
                objectName: "scaffoldTitle"
                width: parent.width
                text: root.title
                textStyle: "headlineMedium"
                fontWeight: Font.ExtraBold
                color: AuthRules.accent
                horizontalAlignment: Text.AlignLeft
            }
            M3Text {
                objectName: "scaffoldSubtitle"
                visible: root.subtitle.length > 0
                width: parent.width
                topPadding: 8
                text: root.subtitle
                textStyle: "bodyMedium"
                color: AuthRules.hint
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            Item { width: 1; height: 24 }
            Column {
                id: formColumn
                width: parent.width
                spacing: 14
            }
        }
    }
    // Escape, Alt+Left and the mouse back button do what the back button does.
    BackHandler {
        enabled: root.visible && root.showBack && root.backEnabled
        onActivated: root.back()
    }
    BackShadowButton {
        id: backButton
        objectName: "backButton"
        visible: root.showBack
        compact: root.compact
        x: 22
        y: root.compact ? 18 : 28
        enabled: root.backEnabled
        onClicked: root.back()
    }
}
