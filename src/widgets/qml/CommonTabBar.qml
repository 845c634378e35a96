import QtQuick
import Quorvel.Widgets

// A sliding segmented control: equally wide segments under a rounded thumb that springs
// to the selected one. The owner sets `groupValue`; a choice is only reported through
// valueChanged(value), and the thumb moves when the owner passes the new value back.
// Pressing the selected segment and dragging moves the thumb segment by segment.
Item {
    id: control
    property ColorScheme scheme: Theme.scheme
    // The segment values, from the start edge; textBuilder(value) gives each label.
    property var segments: []
    property var textBuilder: value => String(value)
    // Optional content per segment instead of the label; it sees `value`, `highlighted`.
    property Component segmentContent: null
    property var groupValue: undefined
    property color thumbColor: scheme.surface
    property color textColor: scheme.onSurface
    property color selectedTextColor: textColor
    property bool rightToLeft: false
    signal valueChanged(var value)

    // Gesture state: the value the thumb marks, the pressed value and whether the current
    // drag began on the highlighted segment (a thumb drag).
    property var highlighted: groupValue
    property var pressed: undefined
    property bool dragging: false
    readonly property alias geometry: geometry
    readonly property int count: segments.length
    // The largest content of all segments, measured in the selected weight.
    property real widest: 0
    property real tallest: 0
    function remeasure() {
        let w = 0
        let h = 0
        for (let i = 0; i < sizers.count; ++i) {
            const item = sizers.itemAt(i)
            if (item) {
                w = Math.max(w, item.implicitWidth)
                h = Math.max(h, item.implicitHeight)
            }
        }
        widest = w
        tallest = h
    }

    implicitWidth: Math.ceil(geometry.naturalWidth)
    implicitHeight: geometry.implicitHeight
    clip: true

    function hasValue(v) { return v !== undefined && v !== null }
    function valueIndex(v) {
        for (let i = 0; i < segments.length; ++i) {
            if (segments[i] === v)
                return i
        }
        return -1
    }
    function visualIndex(v) {
        const i = valueIndex(v)
        return i < 0 ? -1 : (rightToLeft ? count - 1 - i : i)
    }
    function valueAt(x) { return segments[geometry.indexForX(x)] }

    function setPressed(v) {
        if (pressed !== v)
            pressed = v
    }
    function setHighlighted(v) {
        if (v === highlighted)
            return
        highlighted = v
        geometry.slideTo(visualIndex(v))
        thumbSlide.restart()
    }
    function playThumbScale(shrink) {
        thumbScaleSpring.from = thumbScaleSpring.value
        thumbScaleSpring.to = shrink ? geometry.minThumbScale : 1
        thumbScaleSpring.restart()
    }
    // The owner's value is taken up except while the thumb is being dragged.
    function followGroupValue() {
        if (dragging || highlighted === groupValue)
            return
        highlighted = groupValue
        geometry.slideTo(visualIndex(groupValue))
        thumbSlide.restart()
    }
    onGroupValueChanged: followGroupValue()
    onSegmentsChanged: geometry.highlightedIndex = visualIndex(highlighted)

    function dragDown(x) {
        const s = valueAt(x)
        dragging = hasValue(highlighted) && s === highlighted
        setPressed(s)
        if (dragging)
            playThumbScale(true)
    }
    function dragUpdate(x, y) {
        const s = valueAt(x)
        if (dragging) {
            setPressed(s)
            setHighlighted(s)
        } else {
            setPressed(geometry.draggedTooFar(x, y) ? undefined : s)
        }
    }
    function dragEnd() {
        if (dragging) {
            playThumbScale(false)
            if (highlighted !== groupValue)
                valueChanged(highlighted)
        } else if (hasValue(pressed)) {
            const p = pressed
            setHighlighted(p)
            if (p !== groupValue)
                valueChanged(p)
        }
        setPressed(undefined)
        dragging = false
        Qt.callLater(followGroupValue)
    }
    function dragCancel() {
        if (dragging)
            playThumbScale(false)
        setPressed(undefined)
        dragging = false
    }
    function tapUp(x) {
        if (dragging)
            return
        const s = valueAt(x)
        setPressed(undefined)
        if (s !== groupValue)
            valueChanged(s)
    }

    TabBarGeometry {
        id: geometry
        count: control.count
        rightToLeft: control.rightToLeft
        minWidth: control.width
        maxWidth: control.width
        widestContent: control.widest
        tallestContent: control.tallest
        thumbScale: thumbScaleSpring.value
        Component.onCompleted: highlightedIndex = control.visualIndex(control.highlighted)
    }

    // The thumb controller: a linear clock mapped through the critically damped spring.
    SpringValue {
        id: thumbSlide
        settleSeconds: geometry.springSettleSeconds
        onValueChanged: geometry.controllerValue = value
        onRunningChanged: geometry.running = running
    }
    SpringValue { id: thumbScaleSpring; value: 1; settleSeconds: geometry.springSettleSeconds }

    // Invisible copies in the selected weight: a segment never gets narrower than its
    // label in bold, so selecting never changes the control's width.
    Repeater {
        id: sizers
        model: control.segments
        onCountChanged: Qt.callLater(control.remeasure)
        delegate: Item {
            visible: false
            onImplicitWidthChanged: Qt.callLater(control.remeasure)
            onImplicitHeightChanged: Qt.callLater(control.remeasure)
            Component.onCompleted: Qt.callLater(control.remeasure)
            implicitWidth: Math.max(boldText.implicitWidth, contentLoader.implicitWidth)
            implicitHeight: Math.max(boldText.implicitHeight, contentLoader.implicitHeight)
            Text {
                id: boldText
                visible: control.segmentContent === null
                text: control.segmentContent === null ? control.textBuilder(modelData) : ""
                font.family: Theme.textFamily
                font.pixelSize: Math.round(geometry.fontSize * Theme.textScale)
                font.weight: 600
            }
            Loader {
                id: contentLoader
                active: control.segmentContent !== null
                sourceComponent: control.segmentContent
                property var value: modelData
                property bool highlighted: true
            }
        }
    }

    // The thumb: a hairline half a pixel larger, then the thumb in its colour.
    RoundedBox {
        objectName: "tabBarHairline"
        visible: geometry.hasThumb
        x: geometry.thumbRect.x - 0.5
        y: geometry.thumbRect.y - 0.5
        width: geometry.thumbRect.width + 1
        height: geometry.thumbRect.height + 1
        radius: geometry.thumbRadius + 0.5
        color: geometry.hairlineColor
    }
    RoundedBox {
        objectName: "tabBarThumb"
        visible: geometry.hasThumb
        x: geometry.thumbRect.x
        y: geometry.thumbRect.y
        width: geometry.thumbRect.width
        height: geometry.thumbRect.height
        radius: geometry.thumbRadius
        color: control.thumbColor
    }

    Repeater {
        id: segmentRepeater
        model: control.segments
        delegate: Item {
            id: segment
            required property var modelData
            required property int index
            readonly property int visualPosition: control.rightToLeft ? control.count - 1 - index : index
            readonly property bool isHighlighted: control.hasValue(control.highlighted) && modelData === control.highlighted
            readonly property bool isPressed: control.hasValue(control.pressed) && modelData === control.pressed
            readonly property bool scaled: isPressed && isHighlighted && control.dragging
            objectName: "segment" + index
            x: visualPosition * (geometry.segmentWidth + 1)
            width: geometry.segmentWidth
            height: geometry.childHeight

            Accessible.role: Accessible.PageTab
            Accessible.name: control.textBuilder(modelData)
            Accessible.selected: modelData === control.groupValue
            Accessible.onPressAction: control.valueChanged(modelData)

            onScaledChanged: {
                pressScale.from = pressScale.value
                pressScale.to = scaled ? geometry.minThumbScale : 1
                pressScale.restart()
            }
            SpringValue { id: pressScale; value: 1; settleSeconds: geometry.springSettleSeconds }

            Item {
                id: content
                anchors.fill: parent
                opacity: segment.isPressed && !segment.isHighlighted ? geometry.pressedOpacity : 1
                Behavior on opacity {
                    NumberAnimation { duration: geometry.highlightPressDuration; easing.type: Easing.Bezier; easing.bezierCurve: geometry.easeCurve }
                }
                transform: Scale {
                    xScale: pressScale.value
                    yScale: pressScale.value
                    // About the outer edge at the ends, about the centre in between.
                    origin.x: segment.visualPosition === 0 ? 0 : (segment.visualPosition === control.count - 1 ? content.width : content.width / 2)
                    origin.y: content.height / 2
                }
                Text {
                    anchors.centerIn: parent
                    visible: control.segmentContent === null
                    text: control.segmentContent === null ? control.textBuilder(segment.modelData) : ""
                    color: segment.isHighlighted ? control.selectedTextColor : control.textColor
                    font.family: Theme.textFamily
                    font.pixelSize: Math.round(geometry.fontSize * Theme.textScale)
                    font.weight: segment.isHighlighted ? 600 : 500
                }
                Loader {
                    anchors.centerIn: parent
                    active: control.segmentContent !== null
                    sourceComponent: control.segmentContent
                    property var value: segment.modelData
                    property bool highlighted: segment.isHighlighted
                }
            }
        }
    }

    MouseArea {
        id: gestures
        anchors.fill: parent
        property real startX: 0
        property bool accepted: false
        // Past one pixel (a mouse's slop) or after a long press the drag owns the gesture.
        readonly property real slop: 1
        Timer { id: longPress; interval: 500; onTriggered: gestures.accepted = true }
        onPressed: mouse => {
            startX = mouse.x
            accepted = false
            control.dragDown(mouse.x)
            longPress.restart()
        }
        onPositionChanged: mouse => {
            if (!accepted && Math.abs(mouse.x - startX) > slop)
                accepted = true
            if (accepted)
                control.dragUpdate(mouse.x, mouse.y)
        }
        onReleased: mouse => {
            longPress.stop()
            if (accepted) {
                control.dragEnd()
            } else {
                control.dragCancel()
                control.tapUp(mouse.x)
            }
            accepted = false
        }
        onCanceled: {
            longPress.stop()
            accepted = false
            control.dragCancel()
        }
    }
}
