import QtQuick
import QtQuick.Controls
import Quorvel.Widgets

// The route page of OpenContainer: draws the growing container on its own linear t (the
// navigator holds the page below meanwhile). Completed, it is the open page alone.
Item {
    id: page
    property Item source: null
    property Item navigator: null
    property rect beginRect: Qt.rect(0, 0, 0, 0)
    property real t: 0
    property bool closing: false
    property bool interrupted: false
    readonly property rect endRect: Qt.rect(0, 0, navigator ? navigator.width : width, navigator ? navigator.height : height)
    readonly property bool flip: closing && !interrupted
    readonly property real curved: Motion.at("fastOutSlowIn", t, flip)
    readonly property rect current: Qt.rect(beginRect.x + (endRect.x - beginRect.x) * curved,
                                            beginRect.y + (endRect.y - beginRect.y) * curved,
                                            beginRect.width + (endRect.width - beginRect.width) * curved,
                                            beginRect.height + (endRect.height - beginRect.height) * curved)
    readonly property bool completed: t >= 1 && !closing
    readonly property var life: ({ mounted: true })

    function takeMeasurements() {
        if (!source || !navigator)
            return
        const r = source.mapToItem(navigator, 0, 0, source.width, source.height)
        beginRect = Qt.rect(r.x, r.y, r.width, r.height)
        source.placeholderSize = Qt.size(r.width, r.height)
        source.hasPlaceholder = true
    }

    Component.onCompleted: {
        takeMeasurements()
        openAnim.start()
    }
    Component.onDestruction: {
        life.mounted = false
        // Removed without its closing animation: the row comes back after the next frame.
        const src = source
        if (src && !src.isVisible)
            Qt.callLater(() => {
                if (src && typeof src.toggleHideable === "function")
                    src.toggleHideable(false)
            })
    }
    StackView.onDeactivating: {
        closing = true
        interrupted = openAnim.running
        openAnim.stop()
        // The page below has been laid out again by the next frame: measure the row there.
        Qt.callLater(page.takeMeasurements)
        closeAnim.duration = Math.max(1, page.t * (source ? source.transitionDuration : 300))
        closeAnim.start()
    }

    NumberAnimation {
        id: openAnim
        target: page; property: "t"; to: 1
        duration: page.source ? page.source.transitionDuration : 300
        onFinished: if (page.source) page.source.toggleHideable(true)
    }
    NumberAnimation {
        id: closeAnim
        target: page; property: "t"; to: 0
        onFinished: if (page.source) page.source.toggleHideable(false)
    }

    Rectangle {
        id: box
        objectName: "containerBox"
        x: page.completed ? 0 : page.current.x
        y: page.completed ? 0 : page.current.y
        width: page.completed ? page.width : page.current.width
        height: page.completed ? page.height : page.current.height
        color: page.source ? page.source.scheme.surface : "white"
        clip: true
        antialiasing: true
        // The closed form, scaled to the current width from the top-left.
        Loader {
            objectName: "containerClosedLayer"
            active: !page.completed && page.source !== null && page.source.hasPlaceholder
            width: page.beginRect.width
            height: page.beginRect.height
            sourceComponent: page.source ? page.source.closedComponent : null
            transformOrigin: Item.TopLeft
            scale: page.beginRect.width > 0 ? box.width / page.beginRect.width : 1
            property var container: page.source
        }
        // The page is made with the container's properties at once, as a pushed page is.
        Item {
            id: openLayer
            objectName: "containerOpenLayer"
            property Item item: null
            width: page.endRect.width
            height: page.endRect.height
            opacity: page.completed ? 1 : NavGeometry.containerOpenOpacity(page.t, page.flip)
            Component.onCompleted: {
                const component = page.source ? page.source.openComponent : null
                if (!component)
                    return
                item = component.createObject(openLayer, page.source.openProps || {})
                if (item)
                    item.anchors.fill = openLayer
            }
        }
    }
}
