import QtQuick
import Quorvel.Widgets
import Quorvel.L10n
import Quorvel.Views.Monitoring

// The connection records the core reported as requests, newest at the top, following
// the newest until the user scrolls away. The flow lives in a RequestsViewState.
Item {
    id: root
    property int pageLabel: 6
    property ColorScheme scheme: Theme.scheme
    // Given by tests; the app's page follows the application's requests.
    property RequestsViewState viewState: ownState

    readonly property int shownCount: root.viewState ? root.viewState.model.count : 0

    RequestsViewState { id: ownState }

    // The sheet takes the focus; once it is closed the list's current row (the one the
    // details were opened from) has it again, so the arrows and Tab go on from there.
    function openDetail(id) {
        BaseNavigator.showExtend(root, detailSheet, { props: {
            title: L10n.format("details", L10n.tr("request")),
            detail: root.viewState.model.detailOf(id)
        } }).then(() => {
            if (list.currentItem)
                list.currentItem.forceActiveFocus(Qt.OtherFocusReason)
        })
    }

    Component {
        id: detailSheet
        ConnectionDetailSheet {}
    }

    CommonScaffold {
        id: scaffold
        objectName: "requestsScaffold"
        anchors.fill: parent
        scheme: root.scheme
        title: L10n.tr("requests")
        autoAddSearch: true
        onSearch: text => root.viewState.query = text
        onKeywordsUpdated: keywords => root.viewState.keywords = keywords
        floatingActionButton: CommonFloatingActionButton {
            objectName: "followButton"
            scheme: root.scheme
            label: ""
            iconName: root.viewState.autoScrollToEnd ? Icons.cancel : Icons.arrowUpward
            onClicked: root.viewState.autoScrollToEnd = !root.viewState.autoScrollToEnd
        }

        NullStatus {
            objectName: "requestsEmpty"
            anchors.fill: parent
            scheme: root.scheme
            visible: root.shownCount === 0
            label: L10n.format("nullTip", L10n.tr("requests"))
            illustration: "data"
        }

        FollowingList {
            id: list
            objectName: "requestsList"
            anchors.fill: parent
            visible: root.shownCount > 0
            model: root.viewState ? root.viewState.model : null
            follow: root.viewState.autoScrollToEnd
            onFollowCancelled: root.viewState.autoScrollToEnd = false
            delegate: ConnectionRow {
                width: ListView.view.width
                scheme: root.scheme
                showClose: false
                tick: root.viewState.refreshes
                onKeywordTapped: keyword => scaffold.addKeyword(keyword)
                onDetailRequested: id => root.openDetail(id)
            }
        }
    }
}
