import QtQuick
import Quorvel.Widgets
import Quorvel.Enums
import Quorvel.Views.Tools

// The user's own page ("我的"): the provider's account rows with the traffic details and
// the way into the settings hub between them. The account rows belong to the account
// area; they are loaded by URL and slotted in the page's order, and the page still shows
// its own two rows when they are missing.
CommonScaffold {
    id: page
    objectName: "toolsView"
    property int pageLabel: Enums.PageLabel.tools
    readonly property color iconColor: ToolsRules.brandColor
    function tr(key) {
        return (DialogTexts.revision, DialogTexts.tr(key))
    }

    title: "我的"
    isLoading: false
    color: Theme.pageBackground
    scrollTarget: list

    component RowIcon: Icon {
        objectName: "rowIcon"
        scheme: page.scheme
        size: 24
        color: page.iconColor
    }

    Flickable {
        id: list
        objectName: "toolsList"
        anchors.fill: parent
        contentHeight: content.implicitHeight + 28
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        CommonScrollBar.vertical: CommonScrollBar {}

        Column {
            id: content
            width: list.width

            SettingsSection {
                id: section
                width: content.width
                scheme: page.scheme
                title: "我的"
                isFirst: true

                Loader {
                    id: accountRows
                    objectName: "accountRowsLoader"
                    width: parent ? parent.width : 0
                    height: 0
                    visible: false
                    source: ToolsRules.pageUrl("accountRows")
                    onLoaded: {
                        item.iconColor = Qt.binding(() => page.iconColor)
                        page.slotAccountRows()
                    }
                }
                ListItem {
                    id: trafficRow
                    objectName: "trafficDetailsRow"
                    focusPolicy: Qt.StrongFocus
                    width: parent ? parent.width : 0
                    scheme: page.scheme
                    title: "流量明细"
                    subtitle: "查看最近30天的流量使用情况"
                    leading: Component { RowIcon { icon: Icons.dataUsage } }
                    onTapped: ToolsNavigation.open(page, "trafficDetails", "流量明细")
                }
                ListItem {
                    id: settingsRow
                    objectName: "settingsEntryRow"
                    focusPolicy: Qt.StrongFocus
                    width: parent ? parent.width : 0
                    scheme: page.scheme
                    title: page.tr("settings")
                    subtitle: "应用、主题、网络和高级选项"
                    leading: Component { RowIcon { icon: Icons.settings } }
                    onTapped: ToolsNavigation.open(page, "settingsHub", page.tr("settings"))
                }
            }
        }
    }

    Connections {
        target: accountRows.item
        ignoreUnknownSignals: true
        function onOpenInvite() { ToolsNavigation.open(page, "invite", page.rowTitle("inviteRow")) }
        function onOpenTickets() { ToolsNavigation.open(page, "tickets", page.rowTitle("ticketsRow")) }
    }

    property var accountRowItems: ({})
    function rowTitle(name) {
        return accountRowItems[name] ? accountRowItems[name].title : ""
    }

    // Moves the account rows into the section around the page's own two rows:
    // account, traffic, check-in, invitations, tickets, support, settings, logout.
    function slotAccountRows() {
        const holder = accountRows.item
        const column = accountRows.parent
        if (!holder || !column)
            return
        const byName = {}
        for (const child of Array.from(holder.children))
            byName[child.objectName] = child
        accountRowItems = byName
        const order = [byName.accountRow, trafficRow, byName.checkinRow, byName.inviteRow, byName.ticketsRow,
                       byName.supportRow, settingsRow, byName.logoutRow]
        // The column lays its children out in list order; a new parent appends a row last.
        for (const row of order) {
            if (!row)
                continue
            row.parent = null
            row.parent = column
        }
    }
}
