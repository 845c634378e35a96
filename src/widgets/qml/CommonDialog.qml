import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets

// The alert-dialog frame that the client's dialogs share: a title, a content box of bounded
// size (view width − 40 held in 0..300; at most min(view height − 40, 500) high, scrolling
// when taller) and a row of actions at the end. Shown with BaseNavigator.showDialog; an
// action closes it with closeWith(value) (BaseNavigator.pop(this, value)). The dialogs that
// build on it give their body as `content`.
RoundedBox {
    id: dialog
    property ColorScheme scheme: Theme.scheme
    property string title
    property Item content: null
    // The route's result, given by the route that shows the dialog (null in a preview).
    property PendingResult result: null
    // True from the end of the route's opening on; opened() fires then (focus goes in there).
    property bool shown: false
    signal opened()
    property alias actions: actionRow.data
    property var contentPadding: undefined
    // The size of the view the dialog is shown in; follows the window.
    property size viewSize: dialog.Window.window ? Qt.size(dialog.Window.window.width, dialog.Window.window.height)
                                                 : Qt.size(1000, 800)
    readonly property size contentBox: NavGeometry.dialogContentSize(viewSize)
    readonly property real padLeft: contentPadding !== undefined ? contentPadding.left : 24
    readonly property real padRight: contentPadding !== undefined ? contentPadding.right : 24
    readonly property real padTop: contentPadding !== undefined ? contentPadding.top : 16
    readonly property real padBottom: contentPadding !== undefined ? contentPadding.bottom : 24

    radius: 28
    exponent: 2
    color: scheme.surfaceContainerHigh
    implicitWidth: contentBox.width + padLeft + padRight
    implicitHeight: column.implicitHeight

    // Closes the route that shows the dialog with `value`; false when it is already closing.
    function closeWith(value) {
        return BaseNavigator.pop(dialog, value)
    }

    onContentChanged: {
        if (!content)
            return
        content.parent = contentHolder
        content.width = Qt.binding(() => contentHolder.width)
    }

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 0
        M3Text {
            objectName: "dialogTitle"
            Layout.fillWidth: true
            Layout.topMargin: 24
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            visible: dialog.title.length > 0
            scheme: dialog.scheme
            textStyle: "headlineSmall"
            wrapMode: Text.Wrap
            text: dialog.title
            color: dialog.scheme.onSurface
        }
        Flickable {
            id: contentBoxItem
            objectName: "dialogContentBox"
            Layout.leftMargin: dialog.padLeft
            Layout.rightMargin: dialog.padRight
            // The box clips its content, but a text field's floating label sits above the
            // field: part of the top padding moves inside the clip, so the label shows
            // while the content stays where the padding puts it.
            readonly property real clipInset: Math.min(8, dialog.padTop)
            Layout.topMargin: dialog.padTop - clipInset
            Layout.bottomMargin: dialog.padBottom
            Layout.preferredWidth: dialog.contentBox.width
            Layout.preferredHeight: Math.min(contentHolder.childrenRect.height + clipInset, dialog.contentBox.height)
            contentWidth: width
            contentHeight: contentHolder.childrenRect.height + clipInset
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Item {
                id: contentHolder
                y: contentBoxItem.clipInset
                width: contentBoxItem.width
                height: childrenRect.height
            }
        }
        Row {
            id: actionRow
            objectName: "dialogActions"
            Layout.alignment: Qt.AlignRight
            Layout.rightMargin: 24
            Layout.bottomMargin: 24
            spacing: 8
            visible: children.length > 0
        }
    }
}
