import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets

// The basic surface: a tappable card, "plain" (outlined) or "filled", whose colours
// tell whether it is selected or invalid. Cards that are not tappable look disabled.
T.AbstractButton {
    id: control
    property ColorScheme scheme: Theme.scheme
    property string type: "plain"
    property bool tappable: true
    property bool isSelected: false
    property bool isInvalid: false
    property bool enterAnimation: false
    property real radius: 14
    property real topLeftRadius: radius
    property real topRightRadius: radius
    property real bottomRightRadius: radius
    property real bottomLeftRadius: radius
    property bool flat: false
    property var info: null // { label, icon }
    property Component selectOverlay: null
    // Off while a recycled card changes hands, so its hover or press tint goes at once.
    property bool stateAnimated: true
    default property alias content: body.data

    readonly property bool filled: type === "filled"
    readonly property bool active: hovered || pressed || visualFocus
    readonly property color foregroundColor: isInvalid ? scheme.error
                                           : isSelected ? scheme.onSecondaryContainer : scheme.onSurfaceVariant
    readonly property color iconColor: isInvalid ? scheme.error : scheme.primary
    readonly property color backgroundColor: filled
        ? (isSelected ? Theme.opacity(scheme.secondaryContainer, 80) : scheme.surfaceContainerHigh)
        : (isSelected ? scheme.secondaryContainer : scheme.surfaceContainerLow)
    readonly property color outlineColor: {
        if (filled)
            return isInvalid ? scheme.error : "transparent"
        if (isInvalid)
            return active ? Theme.opacity(scheme.error, isSelected ? 80 : 38) : Theme.opacity(scheme.error, isSelected ? 60 : 30)
        if (isSelected)
            return active ? Theme.opacity(scheme.primary, 80) : scheme.primary
        return active ? Theme.opacity(scheme.primary, 60) : scheme.surfaceContainerHighest
    }

    // The entrance plays once, when the card is created with enterAnimation set.
    property real enterProgress: enterAnimation ? 0 : 1
    NumberAnimation on enterProgress { running: control.enterAnimation; from: 0; to: 1; duration: 300 }
    readonly property real enterEased: Motion.at("easeInOut", enterProgress)
    opacity: Math.min(1, enterEased / 0.3)
    scale: 0.7 + 0.3 * Motion.at("decelerate", enterEased)

    enabled: tappable
    hoverEnabled: true
    padding: 0
    implicitWidth: leftPadding + rightPadding + Math.max(body.implicitWidth, header.visible ? header.implicitWidth : 0)
    implicitHeight: topPadding + bottomPadding + body.implicitHeight + (header.visible ? header.implicitHeight : 0)

    background: RoundedBox {
        id: shape
        color: control.backgroundColor
        borderColor: control.flat ? "transparent" : control.outlineColor
        borderWidth: control.flat ? 0 : 1
        topLeftRadius: control.flat ? 0 : control.topLeftRadius
        topRightRadius: control.flat ? 0 : control.topRightRadius
        bottomRightRadius: control.flat ? 0 : control.bottomRightRadius
        bottomLeftRadius: control.flat ? 0 : control.bottomLeftRadius
        StateLayer {
            topLeftRadius: shape.topLeftRadius
            topRightRadius: shape.topRightRadius
            bottomRightRadius: shape.bottomRightRadius
            bottomLeftRadius: shape.bottomLeftRadius
            stateColor: control.foregroundColor
            hovered: control.hovered
            pressed: control.pressed
            focused: control.visualFocus
            animated: control.stateAnimated
        }
        FocusRing {
            scheme: control.scheme
            shapeRadius: control.flat ? 0 : control.radius
            topLeftRadius: shape.topLeftRadius > 0 ? shape.topLeftRadius + outset : 0
            topRightRadius: shape.topRightRadius > 0 ? shape.topRightRadius + outset : 0
            bottomRightRadius: shape.bottomRightRadius > 0 ? shape.bottomRightRadius + outset : 0
            bottomLeftRadius: shape.bottomLeftRadius > 0 ? shape.bottomLeftRadius + outset : 0
            shown: control.visualFocus
        }
    }
    contentItem: Item {
        opacity: control.enabled ? 1 : 0.38
        Column {
            id: column
            width: parent.width
            // Made only for a card that has a header: a long grid of cards without one
            // carries no header items each.
            Loader {
                id: header
                width: parent.width
                active: control.info !== null
                visible: active
                sourceComponent: InfoHeader {
                    info: control.info ?? ({ label: "" })
                    scheme: control.scheme
                    bottomPadding: 0
                }
            }
            Item {
                id: body
                width: parent.width
                // The extent of what the card holds. A child centred in the body or filling it
                // counts by its own size, not its place: its place follows the body's size,
                // which follows this extent (a loop whenever the card takes its implicit size).
                readonly property bool followed: {
                    for (let i = 0; i < children.length; ++i) {
                        const anchors = children[i].anchors
                        if (anchors.fill === body || anchors.centerIn === body)
                            return true
                    }
                    return false
                }
                implicitWidth: followed ? extent(true) : childrenRect.width
                implicitHeight: followed ? extent(false) : childrenRect.height
                function extent(horizontal) {
                    let low = Infinity
                    let high = -Infinity
                    for (let i = 0; i < children.length; ++i) {
                        const child = children[i]
                        const fills = child.anchors.fill === body
                        const start = fills || child.anchors.centerIn === body ? 0 : horizontal ? child.x : child.y
                        const size = fills ? (horizontal ? child.implicitWidth : child.implicitHeight)
                                           : horizontal ? child.width : child.height
                        low = Math.min(low, start)
                        high = Math.max(high, start + size)
                    }
                    return high > low ? high - low : 0
                }
                height: control.info ? implicitHeight : Math.max(implicitHeight, control.availableHeight)
            }
        }
        Loader {
            anchors.fill: parent
            active: control.isSelected && control.selectOverlay !== null
            sourceComponent: control.selectOverlay
        }
    }

}
