import QtQuick
import Quorvel.Widgets
import Quorvel.State as QS
import Quorvel.Views.Profiles

// The profiles page: every profile as a card in a grid, the current one selected;
// a tap makes a profile current, a card's menu edits, previews, syncs, copies,
// exports or deletes it. The list, the current id and the columns come from the
// application state; the page keeps only its sync-all flag (in ProfilesFlow).
Item {
    id: page
    objectName: "page_" + pageLabel
    property int pageLabel: -1
    property ColorScheme scheme: Theme.scheme
    readonly property alias flow: flow
    readonly property alias cards: cards

    QS.ProviderWatch { id: profilesState; provider: "profilesStateProvider" }
    QS.ProviderWatch { id: currentId; provider: "currentProfileIdProvider" }
    QS.ProviderWatch { id: loading; provider: "loadingProvider"; arg: "profiles" }

    ProfilesModel {
        id: cards
        state: profilesState.value
    }
    ProfilesFlow { id: flow }

    function tr(key) { return (DialogTexts.revision, DialogTexts.tr(key)) }

    function openAddProfile() {
        return BaseNavigator.showExtend(page, addSheet, {})
    }
    function openReorder() {
        return BaseNavigator.showSheet(page, reorderSheet, {
            isScrollControlled: true,
            props: { profiles: cards.entries(), onSave: ids => flow.reorder(ids) },
        })
    }
    function openEdit(profileId) {
        return BaseNavigator.showExtend(page, editSheet, { props: { profileId: profileId } })
    }
    function openPreview(profileId) {
        return BaseNavigator.push(page, previewPage, { profileId: profileId })
    }
    // The override screen lives in its own area, above this one: it is reached by its
    // address, so this area does not depend on it.
    readonly property url overridePage: "qrc:/Quorvel/Views/Overrides/OverrideView.qml"
    function openOverride(profileId) {
        return BaseNavigator.push(page, Qt.createComponent(page.overridePage), { profileId: profileId })
    }
    function runMenu(action, profileId) {
        switch (action) {
        case "edit": return openEdit(profileId)
        case "override": return openOverride(profileId)
        case "preview": return openPreview(profileId)
        case "sync": return flow.sync(profileId)
        case "copyLink": return flow.copyLink(profileId)
        case "exportFile": return flow.exportFile(profileId)
        case "delete": return flow.remove(profileId)
        }
        return undefined
    }

    Component {
        id: addSheet
        AdaptiveSheetScaffold {
            title: page.tr("addProfile")
            AddProfileView { anchors.fill: parent; scheme: page.scheme }
        }
    }
    Component {
        id: reorderSheet
        ReorderableProfilesSheet { scheme: page.scheme }
    }
    Component {
        id: editSheet
        AdaptiveSheetScaffold {
            id: editFrame
            property string profileId
            title: page.tr("edit")
            EditProfileView { anchors.fill: parent; scheme: page.scheme; profileId: editFrame.profileId }
        }
    }
    Component {
        id: previewPage
        PreviewProfileView {}
    }

    CommonScaffold {
        id: scaffold
        anchors.fill: parent
        title: page.tr("profiles")
        isLoading: loading.value === true
        scrollTarget: scroller

        actions: [
            CommonIconButton {
                objectName: "syncAllButton"
                visible: cards.count > 0
                iconName: Icons.sync
                onClicked: flow.syncAll()
            },
            CommonIconButton {
                objectName: "sortButton"
                visible: cards.count > 0
                iconName: Icons.sort
                iconSize: 26
                onClicked: page.openReorder()
            }
        ]

        floatingActionButton: CommonFloatingActionButton {
            objectName: "addProfileButton"
            iconName: Icons.add
            label: page.tr("addProfile")
            onClicked: page.openAddProfile()
        }

        NullStatus {
            objectName: "emptyProfiles"
            anchors.fill: parent
            visible: cards.count === 0
            illustration: "profile"
            label: page.tr("nullProfileDesc")
        }

        Flickable {
            id: scroller
            objectName: "profilesScroller"
            anchors.fill: parent
            visible: cards.count > 0
            contentHeight: grid.height + 16 + 88
            clip: true

            Grid {
                id: grid
                objectName: "profilesGrid"
                x: 16
                y: 16
                width: scroller.width - 32
                columns: Math.max(1, cards.columns)
                readonly property real gap: Theme.mAp(14)
                rowSpacing: gap
                columnSpacing: gap
                readonly property real cellWidth: (width - (columns - 1) * gap) / columns

                Repeater {
                    model: cards
                    delegate: ProfileItem {
                        width: grid.cellWidth
                        scheme: page.scheme
                        onChosen: id => currentId.assign(id)
                        onMenuChosen: (action, id) => page.runMenu(action, id)
                    }
                }
            }
        }
    }
}
