import QtQuick
import Quorvel.Widgets

// The application's mark at 42 x 42. `source` takes the picture the about page shows once
// the client ships one; until then the mark is drawn.
Item {
    id: mark
    property url source: ""
    objectName: "appIcon"
    width: 42
    height: 42

    Image {
        anchors.fill: parent
        visible: mark.source.toString() !== ""
        source: mark.source
        sourceSize: Qt.size(84, 84)
        fillMode: Image.PreserveAspectFit
    }
    Rectangle {
        anchors.fill: parent
        visible: mark.source.toString() === ""
        radius: 12
        color: "#FF2F8AF7"
        Text {
            anchors.centerIn: parent
            text: "Q"
            color: "white"
            font.family: Theme.textFamily
            font.pixelSize: 24
            font.weight: Font.Bold
        }
    }
}
