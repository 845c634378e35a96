import QtQuick
import Quorvel.Widgets

// The modal bottom sheet of the mobile view: rises from the bottom edge over a dimmed page
// (no blur), at most 640 wide and centred; at most 9/16 of the window high unless
// `isScrollControlled`. The drag handle and rounded top come from AdaptiveSheetScaffold.
BaseRoute {
    id: sheet
    property ColorScheme scheme: Theme.scheme
    property Component content
    property var contentProps: ({})
    property bool isScrollControlled: false
    property color backgroundColor: scheme.surfaceContainerLow
    readonly property real sheetHeight: {
        const limit = isScrollControlled ? height : Math.round(height * 9 / 16)
        const wanted = loader.item && loader.item.implicitHeight > 0 ? loader.item.implicitHeight : limit
        return Math.min(wanted, limit)
    }

    rootName: "bottomSheetRoot"
    inDuration: 250
    outDuration: 200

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
