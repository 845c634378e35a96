import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets

// A run-time list shown newest first, so its newest end is the top. While `follow`
// is on, every change of the rows brings the view back to the top; a drag by the
// user reports followCancelled() so the page can turn following off. Rows inserted
// above while not following leave the visible rows where they are.
ListView {
    id: root
    property bool follow: true
    signal followCancelled()

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    // Room for the page's floating follow button (56 high, 16 from the edge), so the
    // oldest row can be scrolled clear of it.
    bottomMargin: 88
    T.ScrollBar.vertical: CommonScrollBar {}

    function toNewest() {
        Qt.callLater(() => root.positionViewAtBeginning())
    }
    onFollowChanged: if (follow) toNewest()
    onCountChanged: if (follow) toNewest()
    onMovementStarted: if (follow) root.followCancelled()
}
