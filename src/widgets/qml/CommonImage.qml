import QtQuick
import Quorvel.Widgets

// An image file drawn as SVG or raster; the error element shows when it cannot be drawn.
Item {
    id: root
    property url source
    property bool isSvg: false
    property Component errorItem: null
    readonly property bool failed: image.status === Image.Error
    implicitWidth: 24
    implicitHeight: 24
    Image {
        id: image
        anchors.fill: parent
        visible: !root.failed
        source: root.source
        fillMode: Image.PreserveAspectFit
        sourceSize: root.isSvg ? Qt.size(root.width * 2, root.height * 2) : undefined
        asynchronous: true
    }
    Loader { anchors.fill: parent; active: root.failed && root.errorItem !== null; sourceComponent: root.errorItem }
}
