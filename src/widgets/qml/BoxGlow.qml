import QtQuick

// A glow around the rectangle it fills, fading out `glowRadius` (plus the corner radius)
// beyond it; `spread` (0..1) strengthens it near the rectangle. Drawn by one small shader.
Item {
    id: root
    property real glowRadius: 0
    property real spread: 0
    property color color: "white"
    property real cornerRadius: glowRadius

    ShaderEffect {
        readonly property real corner: Math.max(0, Math.min(root.cornerRadius,
                                                            Math.min(root.width, root.height) / 2 + root.glowRadius))
        readonly property real fadeX: ((1 - root.spread) * (1 - root.spread) * root.glowRadius + 2 * corner) / width
        width: root.width + 2 * root.glowRadius + 2 * corner
        height: root.height + 2 * root.glowRadius + 2 * corner
        x: (root.width - width) / 2
        y: (root.height - height) / 2
        property color color: root.color
        property vector2d fade: Qt.vector2d(fadeX, fadeX * width / height)
        property real spread: root.spread / 2
        fragmentShader: "qrc:/Quorvel/Widgets/shaders/boxglow.frag.qsb"
    }
}
