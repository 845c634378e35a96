import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets

// The modal bottom sheet of the mobile view: rises from the bottom edge over a dimmed page
// (no blur), at most 640 wide and centred; at most 9/16 of the window high unless
// `isScrollControlled`. The drag handle and rounded top come from AdaptiveSheetScaffold.
T.Popup {
    id: sheet
    property ColorScheme scheme: Theme.scheme
    property Component content
    property var contentProps: ({})
    property bool isScrollControlled: false
    property color backgroundColor: scheme.surfaceContainerLow
    property Item hostNavigator: null
    property var result: null
    property real t: 0
    property bool closing: false
    readonly property real sheetHeight: {
        const limit = isScrollControlled ? height : Math.round(height * 9 / 16)
        const wanted = loader.item && loader.item.implicitHeight > 0 ? loader.item.implicitHeight : limit
        return Math.min(wanted, limit)
    }

    parent: T.Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    dim: false
    focus: true
    closePolicy: T.Popup.NoAutoClose
    background: null

    function popRoute(value) {
        if (closing)
            return false
        closing = true
        if (result)
            result.resolve(value)
        inAnim.stop()
        outAnim.start()
        return true
    }

    onOpened: inAnim.start()
    NumberAnimation { id: inAnim; target: sheet; property: "t"; to: 1; duration: 250 }
    NumberAnimation {
        id: outAnim
        target: sheet; property: "t"; to: 0
        duration: 200
        onFinished: { sheet.close(); sheet.destroy() }
    }

    BackHandler {
        enabled: sheet.visible && !sheet.closing
        onActivated: sheet.popRoute(undefined)
    }

    contentItem: Item {
        objectName: "bottomSheetRoot"
        // The route as the content's parent chain sees it (the popup itself is not an Item).
        readonly property bool isSheetRoute: true
        readonly property Item hostNavigator: sheet.hostNavigator
        function popRoute(value) { return sheet.popRoute(value) }
        Rectangle {
            anchors.fill: parent
            color: "black"
            opacity: NavGeometry.barrierOpacity(sheet.t)
        }
        MouseArea {
            objectName: "bottomSheetBarrierArea"
            anchors.fill: parent
            onClicked: sheet.popRoute(undefined)
            Accessible.role: Accessible.Button
            Accessible.name: "Scrim"
            Accessible.description: "Close Bottom Sheet"
            Accessible.onPressAction: sheet.popRoute(undefined)
        }
        RoundedBox {
            id: panel
            objectName: "bottomSheetPanel"
            width: Math.min(parent.width, 640)
            height: sheet.sheetHeight
            x: (parent.width - width) / 2
            y: parent.height - height * Motion.at("decelerate", sheet.t)
            topLeftRadius: 28
            topRightRadius: 28
            exponent: 2
            color: sheet.backgroundColor
            MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons }
            SheetProvider {
                type: "bottomSheet"
                anchors.fill: parent
                Loader {
                    id: loader
                    anchors.fill: parent
                    sourceComponent: sheet.content
                    onLoaded: {
                        for (const key in sheet.contentProps)
                            item[key] = sheet.contentProps[key]
                    }
                }
            }
        }
    }
}
