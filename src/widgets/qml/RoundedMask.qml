import QtQuick

// A layer effect that cuts its item to a rounded box with the same coverage RoundedBox fills
// with (per-corner radii, superellipse-like corners): `layer.effect: RoundedMask { radius: 14 }`.
ShaderEffect {
    property real radius: 0
    property real topLeftRadius: radius
    property real topRightRadius: radius
    property real bottomRightRadius: radius
    property real bottomLeftRadius: radius
    property real exponent: 2.6

    readonly property vector4d radii: Qt.vector4d(topLeftRadius, topRightRadius, bottomRightRadius, bottomLeftRadius)
    readonly property size boxSize: Qt.size(width, height)
    fragmentShader: "qrc:/Quorvel/Widgets/shaders/roundedmask.frag.qsb"
}
