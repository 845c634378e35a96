import QtQuick
import Quorvel.Widgets
import Quorvel.L10n
import Quorvel.Views.Monitoring

// The core's open connections, polled while the page is shown. The flow (polling,
// back-off, filters, closing) lives in the ConnectionsViewState it is given.
Item {
    id: root
    property int pageLabel: 8
    // Given by tests; the app's page polls the installed core.
    property ConnectionsViewState viewState: ownState
    // Shown while fetches fail; the list keeps its last content meanwhile.
    property string silentText: ""

    readonly property int shownCount: root.viewState ? root.viewState.model.count : 0

    ConnectionsViewState { id: ownState }

    Component.onCompleted: {
        if (root.viewState)
            root.viewState.start()
    }

    Column {
        id: header
        width: parent.width
        spacing: 8
        padding: 16

        Flow {
            objectName: "keywordChips"
            width: parent.width - 32
            spacing: 8
            Repeater {
                model: root.viewState ? root.viewState.keywords : []
                delegate: CommonChip {
                    required property string modelData
                    type: "delete"
                    label: modelData
                    onDeleted: root.viewState.keywords = root.viewState.keywords.filter(k => k !== modelData)
                }
            }
        }
        CoreSilentNote {
            objectName: "coreSilentNote"
            width: parent.width - 32
            failures: root.viewState && root.viewState.coreNotAnswering ? 1 : 0
            message: root.silentText
        }
    }

    NullStatus {
        objectName: "connectionsEmpty"
        anchors.centerIn: parent
        visible: root.shownCount === 0
        label: L10n.format("nullTip", L10n.tr("connections"))
        illustration: "connection"
    }

    ListView {
        id: list
        objectName: "connectionsList"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        visible: root.shownCount > 0
        model: root.viewState ? root.viewState.model : null
        delegate: ConnectionRow {
            width: ListView.view.width
            onKeywordTapped: keyword => root.viewState.addKeyword(keyword)
            onCloseRequested: id => root.viewState.closeConnection(id)
        }
    }
}
