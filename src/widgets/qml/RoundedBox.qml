import QtQuick

// A filled, optionally outlined box with per-corner radii and superellipse-like corners,
// drawn by one fragment shader (it needs a GPU scene graph: the software renderer skips it).
ShaderEffect {
    id: root
    property color color: "transparent"
    property color borderColor: "transparent"
    property real borderWidth: 0
    property real radius: 0
    property real topLeftRadius: radius
    property real topRightRadius: radius
    property real bottomRightRadius: radius
    property real bottomLeftRadius: radius
    // 2 draws circular arcs; about 2.6 gives the smoother Material corner.
    property real exponent: 2.6

    readonly property vector4d radii: Qt.vector4d(topLeftRadius, topRightRadius, bottomRightRadius, bottomLeftRadius)
    readonly property size boxSize: Qt.size(width, height)
    fragmentShader: "qrc:/Quorvel/Widgets/shaders/roundedbox.frag.qsb"
}
