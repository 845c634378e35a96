import QtQuick

// A Gaussian blur of `source` (an item or a ShaderEffectSource of the same size as this
// item) with the kit's own compiled shader, in two separable passes: across into an
// intermediate layer, then down. Outside the source its edge texels repeat, so a blurred
// page does not fade into transparency at the window border.
Item {
    id: root
    property Item source: null
    // Taps on each side of a texel (the kernel is 2 × radius + 1 wide) and the deviation σ.
    property int radius: 15
    property real deviation: 5

    ShaderEffect {
        id: across
        anchors.fill: parent
        visible: false
        blending: false
        layer.enabled: true
        property Item source: root.source
        property vector2d texelStep: Qt.vector2d(1 / Math.max(1, root.width * Screen.devicePixelRatio), 0)
        property real radius: root.radius
        property real deviation: root.deviation
        fragmentShader: "qrc:/Quorvel/Widgets/shaders/gaussianblur.frag.qsb"
    }
    ShaderEffect {
        anchors.fill: parent
        property Item source: across
        property vector2d texelStep: Qt.vector2d(0, 1 / Math.max(1, root.height * Screen.devicePixelRatio))
        property real radius: root.radius
        property real deviation: root.deviation
        fragmentShader: "qrc:/Quorvel/Widgets/shaders/gaussianblur.frag.qsb"
    }
}
