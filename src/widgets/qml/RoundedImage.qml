import QtQuick

// A picture cropped to fill its box, corners rounded by `radius`. One fragment shader
// samples the picture's own texture: no offscreen layer and no effect module, so a
// rounded picture on the first screen costs no more than the picture itself.
Item {
    id: root
    property alias source: picture.source
    property alias sourceSize: picture.sourceSize
    property alias asynchronous: picture.asynchronous
    readonly property alias status: picture.status
    property real radius: 0

    Image {
        id: picture
        anchors.fill: parent
        fillMode: Image.PreserveAspectCrop
        visible: false
        // Not kept in the process-wide picture cache: a cached picture's texture outlives
        // the window it was drawn in and is never freed.
        cache: false
    }
    ShaderEffect {
        anchors.fill: parent
        visible: picture.status === Image.Ready
        // The texture is the whole picture; the crop keeps its centre at the box's aspect.
        readonly property real pictureWidth: Math.max(picture.implicitWidth, 1)
        readonly property real pictureHeight: Math.max(picture.implicitHeight, 1)
        readonly property real fillScale: Math.max(width / pictureWidth, height / pictureHeight)
        property variant source: picture
        property size boxSize: Qt.size(width, height)
        property size cropScale: fillScale > 0 ? Qt.size(width / (pictureWidth * fillScale),
                                                         height / (pictureHeight * fillScale))
                                               : Qt.size(1, 1)
        property real radius: root.radius
        fragmentShader: "qrc:/Quorvel/Widgets/shaders/roundedimage.frag.qsb"
    }
}
