import QtQuick
import Quorvel.Widgets

// The application's mark at 42 x 42: the shipped picture (the one the window and the about
// page show). Should it fail to load, the same design is drawn in its place.
Item {
    id: mark
    property url source: "qrc:/quorvel/images/icon.png"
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
