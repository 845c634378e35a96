import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Account

// The account rows on the page background, or one of the account pages ("invite" on
// the tab given, "tickets", "ticket" for ticket 7's conversation, "notices"), in the
// theme and text scale given.
Item {
    id: root
    property bool dark: false
    property real textScale: 1.0
    property string page: "rows"
    property int tab: 0
    property var session
    Binding { target: Theme.scheme; property: "dark"; value: root.dark }
    Binding { target: Theme; property: "textScale"; value: root.textScale }
    Rectangle { objectName: "background"; anchors.fill: parent; color: Theme.pageBackground }
    Loader {
        anchors.fill: parent
        sourceComponent: root.page === "invite" ? invite : root.page === "tickets" ? tickets
                       : root.page === "ticket" ? ticket : root.page === "notices" ? notices : rows
    }
    Component {
        id: rows
        Item {
            AccountRows {
                objectName: "accountRows"
                width: Math.min(parent.width, 720)
                anchors.horizontalCenter: parent.horizontalCenter
            }
        }
    }
    Component {
        id: invite
        InvitePage {
            Component.onCompleted: invite.tab = root.tab
        }
    }
    Component { id: tickets; TicketsPage {} }
    Component { id: ticket; TicketDetailPage { session: root.session; ticketId: 7 } }
    Component { id: notices; AnnouncementsPage {} }
}
