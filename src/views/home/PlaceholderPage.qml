import QtQuick
import Quorvel.Widgets

// Stands in for a main page that is not written yet: its caption in the middle.
Item {
    id: page
    objectName: "page_" + pageLabel
    property int pageLabel: -1
    property ColorScheme scheme: Theme.scheme

    M3Text {
        objectName: "pageCaption"
        anchors.centerIn: parent
        textStyle: "headlineSmall"
        color: page.scheme.onSurface
        text: HomePages.caption(page.pageLabel)
    }
}
