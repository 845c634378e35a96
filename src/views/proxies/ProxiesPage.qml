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

    Component.onCompleted: {
        if (followAccount) {
            NodeMetas.attachAccount()
            ProxiesFlows.refreshNodeMetasSilently()
        }
    }

    // The external providers: the menu offers their sheet only while there are some.
    ProvidersModel { id: providersModel }
    readonly property bool hasProviders: providersModel.count > 0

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
        if (!ProxiesFlows.isSelectable(groupType)) {
            ProxiesFlows.notSelected()
            return false
        }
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
    Component {
        id: providersSheet
        ProvidersView { providers: providersModel }
    }
    // The shown groups as cards; a tap makes that group the shown one and closes the sheet.
    Component {
        id: groupsSheet
        ProxyGroupsSheet {
            id: groupsFrame
            groups: tabView.groups
            currentName: tabView.shownName
            onChosen: name => {
                tabView.selectGroup(name)
                BaseNavigator.pop(groupsFrame)
            }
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
            Item {
                implicitWidth: 40
                implicitHeight: 40
                CommonIconButton {
                    objectName: "refreshNodesButton"
                    anchors.fill: parent
                    visible: !ProxiesFlows.refreshing
                    iconName: Icons.sync
                    onClicked: ProxiesFlows.refreshNodes()
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    Accessible.name: "更新节点"
                }
                CommonCircleLoading {
                    objectName: "refreshingNodes"
                    anchors.centerIn: parent
                    width: 18
                    height: 18
                    visible: ProxiesFlows.refreshing
                }
            },
            CommonIconButton {
                objectName: "locateButton"
                visible: page.isTab
                iconName: Icons.radioButtonChecked
                onClicked: tabView.scrollToGroupSelected()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
            },
            CommonPopupBox {
                id: moreBox
                popup: Component {
                    CommonPopupMenu {
                        objectName: "proxiesMoreMenu"
                        scheme: page.scheme
                        items: {
                            const entries = [{ label: L10n.tr("settings"), icon: Icons.tune, onPressed: function() {
                                moreBox.route?.popRoute(undefined)
                                BaseNavigator.showSheet(page, settingsSheet, {})
                            } }]
                            if (page.hasProviders)
                                entries.push({ label: L10n.tr("providers"), icon: Icons.list, onPressed: function() {
                                    moreBox.route?.popRoute(undefined)
                                    BaseNavigator.showExtend(page, providersSheet, {})
                                } })
                            return entries
                        }
                    }
                }
                CommonIconButton {
                    objectName: "moreButton"
                    iconName: Icons.moreVert
                    onClicked: moreBox.open(BaseNavigator.mobileView ? Qt.point(0, 0) : Qt.point(0, 20))
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                }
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
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: {
                const view = tabView.currentView
                if (!testing)
                    DelayTests.testGroup(view ? view.proxies.names() : [], view ? view.proxies.testUrl : "")
            }
        }

        ProxiesTabView {
            id: tabView
            anchors.fill: parent
            visible: page.isTab
            scheme: page.scheme
            profileKey: profileWatch.value ? String(profileWatch.value.id) : "null"
            onGroupChosen: name => {
                if (Actions.proxiesAction)
                    Actions.proxiesAction.updateCurrentGroupName(name)
            }
            onChoose: (groupName, groupType, name, pinned, back) => page.choose(groupName, groupType, name, pinned, back)
            onTestDelay: (groupName, testUrl, name) => DelayTests.testProxy(name, testUrl)
            onMoreRequested: BaseNavigator.showSheet(page, groupsSheet, {})
        }
        Loader {
            id: listLoader
            anchors.fill: parent
            active: !page.isTab
            sourceComponent: ProxiesListView {
                scheme: page.scheme
                onChoose: (groupName, groupType, name, pinned, back) => page.choose(groupName, groupType, name, pinned, back)
                onTestDelay: (groupName, testUrl, name) => DelayTests.testProxy(name, testUrl)
            }
        }
    }
}
