import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quorvel.Widgets

// The modal frame of the input, options and add dialogs: a title, a content box of bounded
// size (at most 300 wide and 500 high, 20 clear of the window's edges) that scrolls, and the
// action buttons. It closes once: with a value through closeWith(), or with none after a tap
// on the barrier or a back (Escape, Alt+Left, mouse back); `result` settles then.
T.Popup {
    id: dialog
    property ColorScheme scheme: Theme.scheme
    property string title
    default property alias content: contentColumn.data
    property alias actions: actionRow.data
    // Padding around the content, as {left, top, right, bottom}; the title's sides when absent.
    property var contentPadding: null
    // Given by DialogService; a frame made otherwise makes its own.
    property PendingResult result: null
    property Component resultComponent: Component { PendingResult {} }
    Component.onCompleted: {
        if (!result)
            result = resultComponent.createObject(dialog)
    }

    readonly property real viewWidth: parent ? parent.width : 0
    readonly property real viewHeight: parent ? parent.height : 0
    readonly property real contentBoxWidth: Math.max(0, Math.min(viewWidth - 40, 300))
    readonly property real contentBoxMaxHeight: Math.max(0, Math.min(viewHeight - 40, 500))

    function closeWith(value) {
        if (result.resolve(value))
            close()
    }

    modal: true
    dim: true
    closePolicy: T.Popup.CloseOnPressOutside
    anchors.centerIn: parent
    padding: 0
    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight, implicitContentHeight + topPadding + bottomPadding)
    onClosed: result.resolve(undefined)

    BackHandler {
        enabled: dialog.visible
        onActivated: dialog.closeWith(undefined)
    }

    T.Overlay.modal: Rectangle {
        objectName: "dialogBarrier"
        color: Qt.rgba(0, 0, 0, 0.38)
    }
    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150; easing.type: Easing.Linear }
        NumberAnimation { property: "scale"; from: 0.8; to: 1; duration: 150; easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.fastOutSlowIn }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 75; easing.type: Easing.Linear }
    }

    background: RoundedBox {
        objectName: "dialogBackground"
        radius: 28
        color: dialog.scheme.surfaceContainerHigh
    }
    contentItem: ColumnLayout {
        spacing: 0
        M3Text {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 24
            Layout.bottomMargin: 16
            visible: dialog.title.length > 0
            textStyle: "headlineSmall"
            text: dialog.title
            color: dialog.scheme.onSurface
            wrapMode: Text.Wrap
        }
        Flickable {
            id: flick
            objectName: "dialogContent"
            readonly property var pad: dialog.contentPadding ?? ({ left: 24, top: 0, right: 24, bottom: 0 })
            Layout.preferredWidth: dialog.contentBoxWidth + pad.left + pad.right
            Layout.preferredHeight: Math.min(contentColumn.implicitHeight + pad.top + pad.bottom, dialog.contentBoxMaxHeight)
            clip: true
            contentWidth: width
            contentHeight: contentColumn.implicitHeight + pad.top + pad.bottom
            boundsBehavior: Flickable.StopAtBounds
            ColumnLayout {
                id: contentColumn
                x: flick.pad.left
                y: flick.pad.top
                width: dialog.contentBoxWidth
                spacing: 0
            }
        }
        RowLayout {
            id: actionRow
            Layout.alignment: Qt.AlignRight
            Layout.rightMargin: 24
            Layout.bottomMargin: 24
            Layout.topMargin: visibleChildren.length > 0 ? 24 : 0
            spacing: 8
        }
    }
}
