import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets
import Quorvel.Views.Account

// "我的工单": the signed-in user's tickets as cards; a new ticket from the floating
// button (or the empty view's), a ticket's conversation on a tap.
CommonScaffold {
    id: page
    objectName: "ticketsPage"
    property TicketsViewState tickets: TicketsViewState {}
    // The pages this one opens; tests give stand-ins.
    property Component editorPage: Component { TicketEditorPage {} }
    property Component detailPage: Component { TicketDetailPage {} }
    title: "我的工单"
    actions: [
        RefreshAction {
            objectName: "ticketsRefresh"
            scheme: page.scheme
            onClicked: page.tickets.refresh()
        }
    ]
    floatingActionButton: CommonFloatingActionButton {
        objectName: "newTicketFab"
        scheme: page.scheme
        iconName: Icons.add
        label: "新建工单"
        extended: page.fabExtended
        enabled: page.tickets.hasList
        opacity: enabled ? 1 : 0.38
        onClicked: page.openEditor()
    }
    scrollTarget: list
    Component.onCompleted: tickets.refresh()

    function openEditor() {
        if (!tickets.hasList)
            return
        BaseNavigator.push(page, editorPage, { session: tickets.loadedSession() })
            .then(created => { if (created === true) page.tickets.refresh() })
    }
    function openTicket(id) {
        BaseNavigator.push(page, detailPage, { session: tickets.loadedSession(), ticketId: id })
    }

    Item {
        anchors.fill: parent
        CommonCircleLoading {
            objectName: "ticketsLoading"
            anchors.centerIn: parent
            visible: page.tickets.status === "loading" || page.tickets.status === "idle"
        }
        AccountErrorView {
            objectName: "ticketsError"
            anchors.fill: parent
            scheme: page.scheme
            visible: page.tickets.status === "error"
            message: page.tickets.errorText
            onRetry: page.tickets.refresh()
        }
        ColumnLayout {
            objectName: "ticketsEmpty"
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 420)
            visible: page.tickets.status === "ready" && page.tickets.tickets.count === 0
            spacing: 12
            Icon {
                Layout.alignment: Qt.AlignHCenter
                icon: Icons.supportAgent
                size: 56
                color: page.scheme.outline
            }
            M3Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textStyle: "titleMedium"
                fontWeight: Font.Bold
                color: page.scheme.onSurface
                text: "暂无工单"
            }
            M3Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: page.scheme.onSurfaceVariant
                text: "遇到问题时可以提交工单，并附上截图链接。"
            }
            AccountButton {
                objectName: "emptyNewTicket"
                Layout.alignment: Qt.AlignHCenter
                scheme: page.scheme
                iconName: Icons.add
                text: "新建工单"
                onClicked: page.openEditor()
            }
        }
        ListView {
            id: list
            objectName: "ticketsList"
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            visible: page.tickets.status === "ready" && page.tickets.tickets.count > 0
            spacing: 12
            clip: true
            model: page.tickets.tickets
            header: Item { width: 1; height: 16 }
            // Room for the floating button over the last card.
            footer: Item { width: 1; height: 96 }
            delegate: TicketCard {
                width: list.width
                scheme: page.scheme
                onClicked: page.openTicket(ticketId)
            }
        }
    }
}
