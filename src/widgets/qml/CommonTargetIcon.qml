import QtQuick
import Quorvel.Widgets

// The icon of a group or target from its icon text: empty gives the default icon; Base64
// data ("…base64,…") is drawn from memory (the default icon when it cannot be); anything
// else is an address fetched through the icon cache, with the default icon until a file
// is there or when it cannot be drawn.
Item {
    id: root
    property ColorScheme scheme: Theme.scheme
    property string src
    // "default", "memory" or "address": what the icon text asks for.
    readonly property string shows: src.length === 0 ? "default"
                                    : memory.embedded ? (memory.valid ? "memory" : "default") : "address"
    implicitWidth: 24
    implicitHeight: 24

    Base64Image {
        id: memory
        objectName: "targetIconMemory"
        anchors.fill: parent
        visible: root.shows === "memory"
        src: root.src
    }
    ImageCacheWidget {
        objectName: "targetIconCached"
        anchors.fill: parent
        visible: root.shows === "address"
        // Decided from the text itself rather than from `shows`, which follows the memory
        // image: no address is asked for while that image has not read the text yet.
        url: root.src.length > 0 && !memory.isData(root.src) ? root.src : ""
        errorItem: defaultIcon
    }
    Loader {
        anchors.fill: parent
        active: root.shows === "default"
        sourceComponent: defaultIcon
    }
    Component {
        id: defaultIcon
        Icon {
            objectName: "targetIconDefault"
            scheme: root.scheme
            icon: Icons.globe
            size: Math.min(root.width, root.height)
        }
    }
}
