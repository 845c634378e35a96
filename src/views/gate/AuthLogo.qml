import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Gate

// The application logo, cropped to fill, corners rounded by 22 % of the size. While the
// picture is not (or cannot be) loaded, a mark in the accent stands in for it.
Item {
    id: root
    property real size: 104
    property url source: "qrc:/quorvel/images/icon.png"
    implicitWidth: size
    implicitHeight: size
    RoundedImage {
        id: picture
        objectName: "logoPicture"
        anchors.fill: parent
        source: root.source
        sourceSize: Qt.size(root.size * 2, root.size * 2)
        radius: root.size * 0.22
    }
    Rectangle {
        objectName: "logoMark"
        anchors.fill: parent
        visible: picture.status !== Image.Ready
        radius: root.size * 0.22
        color: AuthRules.accent
        Text {
            anchors.centerIn: parent
            text: "Q"
            color: "white"
            font.family: Theme.textFamily
            font.pixelSize: root.size * 0.55
            font.weight: Font.Black
        }
    }
}
