import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Gate

// The application logo, cropped to fill, corners rounded by 22 % of the size. The picture
// is decoded off the GUI thread (the first decode also loads every image-format plugin),
// so the page is drawn without waiting for it; until it is there the place stays empty.
// When there is no picture, or it cannot be loaded, a mark in the accent stands in for it.
Item {
    id: root
    property real size: 104
    property url source: "qrc:/quorvel/images/icon.png"
    // No picture, or one that cannot be loaded (not one still loading).
    readonly property bool pictureMissing: picture.status === Image.Null || picture.status === Image.Error
    implicitWidth: size
    implicitHeight: size
    RoundedImage {
        id: picture
        objectName: "logoPicture"
        anchors.fill: parent
        source: root.source
        sourceSize: Qt.size(root.size * 2, root.size * 2)
        asynchronous: true
        radius: root.size * 0.22
    }
    // Made only when it is shown: its letter is the only text of the heaviest weight,
    // whose face would otherwise be looked up before the first frame.
    Loader {
        objectName: "logoMark"
        anchors.fill: parent
        visible: root.pictureMissing
        active: root.pictureMissing
        sourceComponent: Rectangle {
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
}
