import QtQuick
import Quorvel.Widgets
import Quorvel.State as QS
import Quorvel.Views.Profiles

// The profiles page: every profile as a card in a grid, the current one selected;
// a tap makes a profile current. The list, the current id and the columns come
// from the application state; the page keeps none of its own.
Item {
    id: page
    objectName: "page_" + pageLabel
    property int pageLabel: -1
    property ColorScheme scheme: Theme.scheme

    QS.ProviderWatch { id: profilesState; provider: "profilesStateProvider" }
    QS.ProviderWatch { id: currentId; provider: "currentProfileIdProvider" }
    QS.ProviderWatch { id: loading; provider: "loadingProvider"; arg: "profiles" }

    ProfilesModel {
        id: cards
        state: profilesState.value
    }

    CommonScaffold {
        id: scaffold
        anchors.fill: parent
        title: (DialogTexts.revision, DialogTexts.tr("profiles"))
        isLoading: loading.value === true

        floatingActionButton: CommonFloatingActionButton {
            objectName: "addProfileButton"
            iconName: Icons.add
            label: (DialogTexts.revision, DialogTexts.tr("addProfile"))
        }

        NullStatus {
            objectName: "emptyProfiles"
            anchors.fill: parent
            visible: cards.count === 0
            illustration: "profile"
            label: (DialogTexts.revision, DialogTexts.tr("nullProfileDesc"))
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
                        onChosen: id => currentId.assign(id)
                    }
                }
            }
        }
    }
}
