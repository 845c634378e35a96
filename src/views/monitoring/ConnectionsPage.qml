import QtQuick
import Quorvel.Widgets
import Quorvel.L10n
import Quorvel.Views.Monitoring

// The core's open connections, polled while the page is shown. The flow (polling,
// back-off, filters, closing) lives in the ConnectionsViewState it is given.
Item {
    id: root
    property int pageLabel: 8
    property ColorScheme scheme: Theme.scheme
    // Given by tests; the app's page polls the installed core.
    property ConnectionsViewState viewState: ownState

    readonly property int shownCount: root.viewState ? root.viewState.model.count : 0

    ConnectionsViewState { id: ownState }

    Component.onCompleted: {
        if (root.viewState)
            root.viewState.start()
    }

    // The sheet takes the focus; once it is closed the list's current row (the one the
    // details were opened from) has it again, so the arrows and Tab go on from there.
    function openDetail(id) {
        BaseNavigator.showExtend(root, detailSheet, { props: {
            title: L10n.format("details", L10n.tr("connection")),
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
        objectName: "connectionsScaffold"
        anchors.fill: parent
        scheme: root.scheme
        title: L10n.tr("connections")
        autoAddSearch: true
        onSearch: text => root.viewState.query = text
        onKeywordsUpdated: keywords => root.viewState.keywords = keywords
        actions: [
            CommonIconButton {
                objectName: "closeAllConnections"
                scheme: root.scheme
                iconName: Icons.trash
                onClicked: root.viewState.closeAll()
            }
        ]

        // The list keeps its last content while fetches fail; without this note it
        // would look current.
        CoreSilentNote {
            id: silentNote
            objectName: "coreSilentNote"
            x: 16
            width: parent.width - 32
            failures: root.viewState && root.viewState.coreNotAnswering ? 1 : 0
            message: L10n.tr("coreNotAnswering")
        }

        NullStatus {
            objectName: "connectionsEmpty"
            anchors.fill: parent
            scheme: root.scheme
            visible: root.shownCount === 0
            label: L10n.format("nullTip", L10n.tr("connections"))
            illustration: "connection"
        }

        ListView {
            id: list
            objectName: "connectionsList"
            anchors.fill: parent
            anchors.topMargin: silentNote.visible ? silentNote.height + 8 : 0
            clip: true
            visible: root.shownCount > 0
            model: root.viewState ? root.viewState.model : null
            delegate: ConnectionRow {
                width: ListView.view.width
                scheme: root.scheme
                tick: root.viewState.refreshes
                onKeywordTapped: keyword => scaffold.addKeyword(keyword)
                onCloseRequested: id => root.viewState.closeConnection(id)
                onDetailRequested: id => root.openDetail(id)
            }
        }
    }
}
