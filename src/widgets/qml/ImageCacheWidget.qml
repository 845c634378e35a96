import QtQuick
import Quorvel.Widgets

// An icon from an address through the client's icon cache: the cached copy first, then a
// fresh download when it was missing or stale. The error element shows while no file is
// known and when the file cannot be drawn; the file is drawn as SVG when the address ends
// with ".svg". A new address starts over from the error element.
Item {
    id: root
    property string url
    property Component errorItem: null
    readonly property url file: fileSource.file
    readonly property bool hasFile: fileSource.file.toString().length > 0
    implicitWidth: 24
    implicitHeight: 24

    IconFileSource {
        id: fileSource
        url: root.url
    }
    CommonImage {
        objectName: "cachedImage"
        anchors.fill: parent
        visible: root.hasFile
        source: fileSource.file
        isSvg: fileSource.isSvg
        errorItem: root.errorItem
    }
    Loader {
        objectName: "cacheErrorItem"
        anchors.fill: parent
        active: !root.hasFile && root.errorItem !== null
        sourceComponent: root.errorItem
    }
}
