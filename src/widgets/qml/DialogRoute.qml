import QtQuick
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects
import Quorvel.Widgets

// A modal dialog centred over a page dimmed by black at 38 % (blurred when `blur`): it fades
// and grows in over 150 ms and fades out over 75 ms. A barrier tap (when `dismissible`) or a
// back closes it without a result. Made by BaseNavigator.showDialog.
T.Popup {
    id: route
    property Item hostNavigator: null
    // A Component, or the URL of one.
    property var content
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
    Component.onCompleted: {
        const component = typeof content === "string" || (content && content.createObject === undefined)
                ? Qt.createComponent(String(content)) : content
        const item = component ? component.createObject(loader, contentProps) : null
        if (!item) {
            console.warn("DialogRoute: the dialog could not be made", component ? component.errorString() : "")
            return
        }
        if (item.result !== undefined)
            item.result = route.result
        loader.item = item
    }
    onOpened: {
        if (!loader.item) {
            popRoute(undefined)
            return
        }
        inAnim.start()
    }
    NumberAnimation {
        id: inAnim
        target: route; property: "t"; to: 1; duration: 150
        onFinished: {
            const item = loader.item
            if (!item || route.closing || item.shown === undefined)
                return
            item.shown = true
            item.opened()
        }
    }
    NumberAnimation {
        id: outAnim
        target: route; property: "t"; to: 0; duration: 75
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
            transparentBorder: false
            opacity: route.t
        }
        Rectangle {
            objectName: "dialogBarrier"
            anchors.fill: parent
            color: "black"
            opacity: 0.38 * route.t
        }
        MouseArea {
            objectName: "dialogBarrierArea"
            anchors.fill: parent
            onClicked: if (route.dismissible) route.popRoute(undefined)
            Accessible.role: Accessible.Button
            Accessible.name: "Dismiss"
            Accessible.ignored: !route.dismissible
            Accessible.onPressAction: if (route.dismissible) route.popRoute(undefined)
        }
        // The dialog is made with its properties at once (a Loader would set them only after
        // the dialog's own completion, when it has already chosen e.g. Reset or Cancel).
        Item {
            id: loader
            property Item item: null
            anchors.centerIn: parent
            width: item ? item.width : 0
            height: item ? item.height : 0
            opacity: route.t
            // Grows only on the way in; the way out is a plain fade.
            scale: route.closing ? 1 : 0.8 + 0.2 * Motion.at("fastOutSlowIn", route.t)
            // Taps on the dialog never reach the barrier.
            MouseArea { anchors.fill: parent; z: -1 }
        }
    }
}
