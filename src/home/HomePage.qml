import QtQuick
import Quorvel.Widgets
import Quorvel.State as QS

// The signed-in home page: navigation around the page of the current label.
Item {
    id: home
    objectName: "homePage"

    QS.ProviderWatch {
        id: pageLabel
        provider: "currentPageLabelProvider"
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.scheme.surface
    }
}
