import QtQuick
import Quorvel.Widgets

// A modal dialog centred over a page dimmed by black at 38 % (blurred when `blur`): it fades
// and grows in over 150 ms and fades out over 75 ms. A barrier tap or a back (both only when
// `dismissible`) closes it without a result. Made by BaseNavigator.showDialog.
BaseRoute {
    id: route
    // A Component, or the URL of one.
    property var content
    property var contentProps: ({})
    property bool blur: false
    property bool dismissible: true
    backCloses: dismissible

    rootName: "dialogRouteRoot"
    inDuration: 150
    outDuration: 75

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
    // Without a dialog there is nothing to show: the route closes at once.
    onOpened: if (!loader.item) popRoute(undefined)
    onShown: {
        const item = loader.item
        if (!item || item.shown === undefined)
            return
        item.shown = true
        item.opened()
    }

    ShaderEffectSource {
        id: backdrop
        anchors.fill: parent
        sourceItem: route.blur && route.visible ? route.backdropSource : null
        visible: false
    }
    GaussianBlurEffect {
        objectName: "dialogBlur"
        anchors.fill: parent
        visible: route.blur && route.backdropSource !== null
        source: backdrop
        radius: 15
        deviation: 5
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
