import QtQuick
import Quorvel.Widgets

// The application's mark at 42 x 42. `source` takes the picture the about page shows
// (qrc:/quorvel/images/icon.png); while it is empty or cannot be loaded, the same design is drawn.
Item {
    id: mark
    property url source: ""
    objectName: "appIcon"
    width: 42
    height: 42

    // Painted by the item itself: an Image's texture on screen when the client ends was
    // never freed.
    PictureItem {
        id: picture
        objectName: "appIconPicture"
        anchors.fill: parent
        visible: ready
        source: mark.source
    }
    Rectangle {
        objectName: "appIconMark"
        anchors.fill: parent
        visible: !picture.ready
        radius: width * 0.22
        color: "#FF2F8AF7"
        Text {
            anchors.centerIn: parent
            text: "Q"
            color: "white"
            font.family: Theme.textFamily
            font.pixelSize: Math.round(mark.height * 0.55)
            font.weight: Font.Black
        }
    }
}
