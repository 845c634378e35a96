import QtQuick
import Quorvel.Widgets
import Quorvel.State as QS
import Quorvel.Views.Profiles

// One profile's card: its display label, a URL profile's usage, the last update,
// and a spinner while the profile is being updated. A tap asks to make it current.
CommonCard {
    id: card
    objectName: "profileCard_" + profileId

    required property string profileId
    required property string label
    required property bool isUrl
    required property bool current
    required property bool showsUsage
    required property real usageProgress
    required property string usageText
    required property var lastUpdate
    required property string updatingKey
    signal chosen(string profileId)
    /// A card menu entry: "edit", "preview", "sync", "override", "copyLink", "exportFile" or "delete".
    signal menuChosen(string action, string profileId)

    // The entries in the menu's order; a URL profile alone has Sync and Copy link.
    function menuItems() {
        const run = action => (() => card.menuChosen(action, card.profileId))
        const tr = key => (DialogTexts.revision, DialogTexts.tr(key))
        const items = [
            { label: tr("edit"), icon: Icons.edit, onPressed: run("edit") },
            { label: tr("preview"), icon: Icons.visibility, onPressed: run("preview") },
        ]
        if (card.isUrl)
            items.push({ label: tr("sync"), icon: Icons.sync, onPressed: run("sync") })
        const more = [{ label: tr("override"), icon: Icons.extension, onPressed: run("override") }]
        if (card.isUrl)
            more.push({ label: tr("copyLink"), icon: Icons.contentCopy, onPressed: run("copyLink") })
        more.push({ label: tr("exportFile"), icon: Icons.fileCopy, onPressed: run("exportFile") })
        items.push({ label: tr("more"), icon: Icons.emergency, subItems: more })
        items.push({ label: tr("delete"), icon: Icons.trash, danger: true, onPressed: run("delete") })
        return items
    }
    function openMenu() { return menuBox.open() }

    isSelected: current
    onClicked: card.chosen(card.profileId)
    implicitHeight: content.implicitHeight + 24

    QS.ProviderWatch { id: updating; provider: "isUpdatingProvider"; arg: card.updatingKey }

    Row {
        id: content
        x: 16
        y: 12
        width: card.width - 32
        spacing: 16

        Column {
            id: titleColumn
            width: content.width - trailing.width - content.spacing
            topPadding: 4
            bottomPadding: 4

            M3Text {
                objectName: "cardLabel"
                width: parent.width
                textStyle: "titleMedium"
                text: card.label
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Item { width: 1; height: 8 }
            Column {
                visible: card.showsUsage
                width: parent.width
                Rectangle {
                    objectName: "usageBar"
                    width: parent.width
                    height: 6
                    radius: 3
                    color: Qt.alpha(card.scheme.primary, 0.15)
                    Rectangle {
                        width: parent.width * card.usageProgress
                        height: parent.height
                        radius: parent.radius
                        color: card.scheme.primary
                    }
                }
                Item { width: 1; height: 8 }
                M3Text {
                    objectName: "usageText"
                    width: parent.width
                    textStyle: "labelMedium"
                    text: card.usageText
                    wrapMode: Text.Wrap
                }
                Item { width: 1; height: 4 }
            }
            LastUpdateTimeText {
                objectName: "lastUpdateText"
                width: parent.width
                textStyle: "labelMedium"
                color: Qt.alpha(card.scheme.onSurface, card.isUrl ? 0.7 : 0.6)
                hasTime: card.lastUpdate instanceof Date && !isNaN(card.lastUpdate.getTime())
                time: hasTime ? card.lastUpdate : new Date(0)
                wrapMode: Text.Wrap
            }
        }
        Item {
            id: trailing
            width: 40
            height: 40
            anchors.verticalCenter: parent.verticalCenter
            // Spinner and menu button fade through each other over 300 ms.
            CommonCircleLoading {
                objectName: "cardSpinner"
                anchors.fill: parent
                anchors.margins: 8
                opacity: updating.value === true ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: 150 } }
            }
            CommonPopupBox {
                id: menuBox
                anchors.fill: parent
                opacity: updating.value === true ? 0 : 1
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: 150 } }
                popup: Component { CommonPopupMenu { items: card.menuItems() } }
                CommonIconButton {
                    objectName: "cardMenuButton"
                    width: 40
                    height: 40
                    iconName: Icons.moreVert
                    onClicked: menuBox.open()
                }
            }
        }
    }
}
