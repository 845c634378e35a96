import QtQuick
import Quorvel.Widgets

// A modal side sheet: slides in from the right edge over a dimmed page that is seen through
// a Gaussian blur (σ 5) when `blur` is on. 300 ms in, 200 ms out, the sheet's edge following
// the standard-decelerate curve of a linear t. A tap on the barrier or a back closes it
// without a result. Made by BaseNavigator.showSheet/showExtend; do not make it directly.
BaseRoute {
    id: sheet
    property ColorScheme scheme: Theme.scheme
    property Component content
    property var contentProps: ({})
    property real maxWidth: 360
    property bool blur: true
    property bool isScrollControlled: false
    property color backgroundColor: scheme.surface
    readonly property real sheetWidth: NavGeometry.sideSheetWidth(loader.item ? loader.item.implicitWidth : 0,
                                                                   maxWidth, width)
    readonly property alias contentItemLoaded: loader.item

    rootName: "sideSheetRoot"
    inDuration: 300
    outDuration: 200

    ShaderEffectSource {
        id: backdrop
        anchors.fill: parent
        // Bound only while the sheet shows: a permanent source crashes Qt 6.4 on teardown.
        sourceItem: sheet.blur && sheet.visible ? sheet.backdropSource : null
        live: true
        hideSource: false
        visible: false
    }
    GaussianBlurEffect {
        objectName: "sideSheetBlur"
        anchors.fill: parent
        visible: sheet.blur && sheet.backdropSource !== null
        source: backdrop
        radius: 15
        deviation: 5
        opacity: Math.min(1, sheet.t / 0.3)
    }
    Rectangle {
        objectName: "sideSheetBarrier"
        anchors.fill: parent
        color: "black"
        opacity: NavGeometry.barrierOpacity(sheet.t)
    }
    // The barrier as assistive technology sees it: named, closing on press, and leaving
    // out the part the sheet covers.
    MouseArea {
        objectName: "sideSheetBarrierArea"
        x: 0
        y: 0
        width: Math.max(0, parent.width - sheet.sheetWidth)
        height: parent.height
        onClicked: sheet.popRoute(undefined)
        Accessible.role: Accessible.Button
        Accessible.name: "Scrim"
        Accessible.description: "Close Bottom Sheet"
        Accessible.onPressAction: sheet.popRoute(undefined)
    }
    Rectangle {
        id: panel
        objectName: "sideSheetPanel"
        x: NavGeometry.sideSheetX(parent.width, width, sheet.t)
        width: sheet.sheetWidth
        height: parent.height
        color: sheet.backgroundColor
        clip: true
        Behavior on color { ColorAnimation { duration: 200 } }
        // The sheet swallows its own clicks: only the barrier closes it.
        MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons }
        SheetProvider {
            type: "sideSheet"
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
