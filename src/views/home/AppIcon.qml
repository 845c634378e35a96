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

    Image {
        id: picture
        objectName: "appIconPicture"
        anchors.fill: parent
        visible: status === Image.Ready
        source: mark.source
        sourceSize: Qt.size(84, 84)
        fillMode: Image.PreserveAspectFit
        smooth: true
        // Not kept in the process-wide picture cache: a cached picture's texture outlives
        // the window it was made for and is never freed (the leak check of the tests).
        cache: false
    }
    Rectangle {
        objectName: "appIconMark"
        anchors.fill: parent
        visible: picture.status !== Image.Ready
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
