import QtQuick

// The soft shadow of a rounded box, computed in closed form (no rendered copy of the box is
// blurred): fill it to the box; the shadow reaches 3σ beyond it, moved by the offsets.
Item {
    id: root
    property color color: "black"
    property real cornerRadius: 0
    property real deviation: 5
    property real horizontalOffset: 0
    property real verticalOffset: 0

    ShaderEffect {
        readonly property real inset: Math.ceil(3 * root.deviation) + 1
        x: Math.round(root.horizontalOffset) - inset
        y: Math.round(root.verticalOffset) - inset
        width: root.width + 2 * inset
        height: root.height + 2 * inset
        property color color: root.color
        property size itemSize: Qt.size(width, height)
        property real cornerRadius: root.cornerRadius
        property real deviation: root.deviation
        fragmentShader: "qrc:/Quorvel/Widgets/shaders/boxshadow.frag.qsb"
    }
}
