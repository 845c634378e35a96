import QtQuick
import Quorvel.Widgets

// Stands in for a page of another area that is not built yet, so a row never opens nothing.
BaseScaffold {
    id: page
    objectName: "toolsPlaceholderPage"
    property string caption
    title: caption
    color: Theme.pageBackground

    M3Text {
        objectName: "placeholderCaption"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 32)
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        textStyle: "titleMedium"
        color: page.scheme.onSurfaceVariant
        text: page.caption
    }
}
