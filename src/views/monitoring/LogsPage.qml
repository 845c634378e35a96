import QtQuick
import Quorvel.Widgets
import Quorvel.L10n
import Quorvel.Views.Monitoring

// The in-app log, newest at the top, following the newest until the user scrolls
// away; a level chip filters by that level. The flow lives in a LogsViewState.
Item {
    id: root
    property int pageLabel: 5
    property ColorScheme scheme: Theme.scheme
    // Given by tests; the app's page follows the application's log.
    property LogsViewState viewState: ownState

    readonly property int shownCount: root.viewState ? root.viewState.model.count : 0

    LogsViewState { id: ownState }

    CommonScaffold {
        id: scaffold
        objectName: "logsScaffold"
        anchors.fill: parent
        scheme: root.scheme
        title: L10n.tr("logs")
        autoAddSearch: true
        actions: [
            CommonIconButton {
                objectName: "exportLogs"
                scheme: root.scheme
                iconName: Icons.save
                onClicked: root.viewState.exportLogs()
            }
        ]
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
            objectName: "logsEmpty"
            anchors.fill: parent
            scheme: root.scheme
            visible: root.shownCount === 0
            label: L10n.format("nullTip", L10n.tr("logs"))
            illustration: "log"
        }

        FollowingList {
            id: list
            objectName: "logsList"
            anchors.fill: parent
            visible: root.shownCount > 0
            model: root.viewState ? root.viewState.model : null
            follow: root.viewState.autoScrollToEnd
            onFollowCancelled: root.viewState.autoScrollToEnd = false
            delegate: LogRow {
                width: ListView.view.width
                scheme: root.scheme
                onKeywordTapped: keyword => scaffold.addKeyword(keyword)
            }
        }
    }
}
