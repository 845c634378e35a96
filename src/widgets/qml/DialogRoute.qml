import QtQuick
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects
import Quorvel.Widgets

// A modal dialog centred over a dimmed page (blurred when `blur`), fading and growing in
// over 150 ms. A barrier tap (when `dismissible`) or a back closes it without a result.
// Made by BaseNavigator.showDialog.
T.Popup {
    id: route
    property Item hostNavigator: null
    property Component content
    property var contentProps: ({})
    property bool blur: false
    property bool dismissible: true
    property Item backdropSource: null
    property var result: null
    property real t: 0
    property bool closing: false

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
    NumberAnimation { id: inAnim; target: route; property: "t"; to: 1; duration: 150 }
    NumberAnimation {
        id: outAnim
        target: route; property: "t"; to: 0; duration: 150
        onFinished: { route.close(); route.destroy() }
    }
    BackHandler {
        enabled: route.visible && !route.closing
        onActivated: route.popRoute(undefined)
    }

    contentItem: Item {
        objectName: "dialogRouteRoot"
        // The route as the content's parent chain sees it (the popup itself is not an Item).
        readonly property bool isSheetRoute: true
        readonly property Item hostNavigator: route.hostNavigator
        function popRoute(value) { return route.popRoute(value) }
        readonly property Item backdropSource: route.backdropSource
        ShaderEffectSource {
            id: backdrop
            anchors.fill: parent
            sourceItem: route.blur && route.visible ? route.backdropSource : null
            visible: false
        }
        GaussianBlur {
            objectName: "dialogBlur"
            anchors.fill: parent
            visible: route.blur && route.backdropSource !== null
            source: backdrop
            radius: 15
            samples: 31
            deviation: 5
            opacity: route.t
        }
        Rectangle {
            anchors.fill: parent
            color: "black"
            opacity: NavGeometry.barrierOpacity(route.t)
        }
        MouseArea {
            anchors.fill: parent
            onClicked: if (route.dismissible) route.popRoute(undefined)
        }
        Loader {
            id: loader
            anchors.centerIn: parent
            sourceComponent: route.content
            opacity: route.t
            scale: 0.9 + 0.1 * Motion.at("easeOut", route.t)
            onLoaded: {
                for (const key in route.contentProps)
                    item[key] = route.contentProps[key]
            }
            MouseArea { anchors.fill: parent; z: -1 }
        }
    }
}
