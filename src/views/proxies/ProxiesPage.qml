import QtQuick
import Quorvel.Widgets
import Quorvel.State as QS
import Quorvel.Actions
import Quorvel.Enums
import Quorvel.Views.Proxies
import Quorvel.L10n

// The proxies page: the shown groups as tabs with their proxy cards, a search of proxies
// by name, locate and the current group's delay test. Groups, selections, delays and
// settings live in the application state; every change goes through an action.
Item {
    id: page
    objectName: "page_" + pageLabel
    property int pageLabel: Enums.PageLabel.proxies
    property ColorScheme scheme: Theme.scheme
    // The account's node metadata feeds the cards' chips (off in tests).
    property bool followAccount: true

    readonly property bool isTab: (styleWatch.value?.type ?? 0) === 0
    readonly property alias tabView: tabView

    QS.ProviderWatch { id: styleWatch; provider: "proxiesStyleSettingProvider" }
    QS.ProviderWatch { id: pageLabelWatch; provider: "currentPageLabelProvider" }
    QS.ProviderWatch { id: queryWatch; provider: "queryProvider"; arg: Enums.QueryTag.proxies }
    QS.ProviderWatch { id: loadingWatch; provider: "loadingProvider"; arg: Enums.LoadingTag.proxies }
    QS.ProviderWatch { id: profileWatch; provider: "currentProfileProvider" }

    Component.onCompleted: if (followAccount) NodeMetas.attachAccount()

    // Leaving the page ends its search, so the groups come back whole next time.
    Connections {
        target: pageLabelWatch
        function onValueChanged() {
            if (pageLabelWatch.value !== page.pageLabel)
                scaffold.handleExitSearching()
        }
    }

    // A tap selects after 260 ms; a double tap selects and goes to the dashboard. In
    // URLTest and Fallback groups a single tap on the pinned entry unpins it.
    function choose(groupName, groupType, name, pinned, backToDashboard) {
        const computed = groupType === 1 || groupType === 2
        if (!computed && groupType !== 0)
            return false
        const chosen = computed && !backToDashboard && pinned ? "" : name
        if (Actions.profilesAction)
            Actions.profilesAction.updateCurrentSelectedMap(groupName, chosen)
        if (Actions.proxiesAction)
            Actions.proxiesAction.changeProxyDebounce(groupName, chosen)
        if (backToDashboard)
            pageLabelWatch.assign(Enums.PageLabel.dashboard)
        return true
    }

    Component {
        id: settingsSheet
        AdaptiveSheetScaffold {
            title: L10n.tr("settings")
            ProxiesSettingSheet { anchors.fill: parent }
        }
    }

    CommonScaffold {
        id: scaffold
        anchors.fill: parent
        title: "节点"
        isLoading: loadingWatch.value === true
        autoAddSearch: true
        onSearch: text => queryWatch.assign(text)
        actions: [
            CommonIconButton {
                objectName: "locateButton"
                visible: page.isTab
                iconName: Icons.radioButtonChecked
                onClicked: tabView.scrollToGroupSelected()
            },
            CommonIconButton {
                objectName: "settingsButton"
                iconName: Icons.tune
                onClicked: BaseNavigator.showSheet(page, settingsSheet, {})
            }
        ]
        floatingActionButton: CommonFloatingActionButton {
            id: delayButton
            objectName: "delayTestButton"
            visible: page.isTab
            // Shrinks and fades out while the group's test runs, then comes back.
            readonly property bool testing: DelayTests.running > 0
            scale: testing ? 0 : 1
            opacity: testing ? 0 : 1
            Behavior on scale { NumberAnimation { duration: 400; easing.type: Easing.InOutBack } }
            Behavior on opacity { NumberAnimation { duration: 400; easing.type: Easing.InOutBack } }
            iconName: Icons.networkCheck
            label: L10n.tr("delayTest")
            backgroundColor: ProxiesRules.accent
            foregroundColor: "white"
            onClicked: {
                const view = tabView.currentView
                if (!testing)
                    DelayTests.testGroup(view ? view.proxies.names() : [], view ? view.proxies.testUrl : "")
            }
        }

        ProxiesTabView {
            id: tabView
            anchors.fill: parent
            scheme: page.scheme
            profileKey: profileWatch.value ? String(profileWatch.value.id) : "null"
            onGroupChosen: name => {
                if (Actions.proxiesAction)
                    Actions.proxiesAction.updateCurrentGroupName(name)
            }
            onChoose: (groupName, groupType, name, pinned, back) => page.choose(groupName, groupType, name, pinned, back)
            onTestDelay: (groupName, testUrl, name) => DelayTests.testProxy(name, testUrl)
        }
    }
}
