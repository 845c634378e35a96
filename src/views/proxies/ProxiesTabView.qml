import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Proxies
import Quorvel.L10n

// One tab per shown group and the shown group's cards. The tab follows the current
// group of the profile; choosing a tab makes its group the current one.
Item {
    id: tabs
    objectName: "proxiesTabView"
    property ColorScheme scheme: Theme.scheme
    property var scrollStore: ({})
    property string profileKey: "null"
    // The group chosen here, while the profile has not told its own yet (or has none).
    property string chosenName: ""

    readonly property alias groups: groupsModel
    readonly property string shownName: chosenName.length > 0 && groupsModel.indexOf(chosenName) >= 0
                                        ? chosenName : groupsModel.currentGroupName
    readonly property int shownIndex: groupsModel.indexOf(shownName)
    readonly property bool tabsOverflow: tabBar.contentWidth > tabBar.width + 1
    readonly property Item currentView: body.shown ? body : null

    signal choose(string groupName, int groupType, string name, bool pinned, bool backToDashboard)
    signal testDelay(string groupName, string testUrl, string name)
    signal groupChosen(string name)
    signal moreRequested()

    ProxyGroupsModel {
        id: groupsModel
        onCurrentChanged: tabs.chosenName = ""
    }

    function selectGroup(name) {
        if (groupsModel.indexOf(name) < 0)
            return
        tabs.chosenName = name
        tabs.groupChosen(name)
    }
    function scrollToGroupSelected() {
        if (currentView)
            currentView.scrollToSelected()
    }

    NullStatus {
        objectName: "proxiesEmpty"
        anchors.fill: parent
        visible: groupsModel.count === 0
        label: L10n.format("nullTip", L10n.tr("proxies"))
    }

    ListView {
        id: tabBar
        objectName: "proxiesTabBar"
        visible: groupsModel.count > 0
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: Theme.measure.titleSmallHeight + 24
        orientation: ListView.Horizontal
        leftMargin: 16
        rightMargin: tabs.tabsOverflow ? 48 : 16
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: groupsModel
        currentIndex: tabs.shownIndex
        highlightFollowsCurrentItem: true
        highlightMoveDuration: 200
        activeFocusOnTab: true
        Keys.onLeftPressed: if (tabs.shownIndex > 0) tabs.selectGroup(groupsModel.nameAt(tabs.shownIndex - 1))
        Keys.onRightPressed: if (tabs.shownIndex + 1 < groupsModel.count) tabs.selectGroup(groupsModel.nameAt(tabs.shownIndex + 1))
        highlight: Item {
            Rectangle {
                anchors.bottom: parent.bottom
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.max(0, parent.width - 32)
                height: 3
                radius: 1.5
                color: tabs.scheme.primary
            }
        }
        delegate: Item {
            id: tab
            required property string name
            required property int index
            readonly property bool current: index === tabs.shownIndex
            objectName: "tab_" + name
            width: label.implicitWidth + 32
            height: tabBar.height
            EmojiText {
                id: label
                anchors.centerIn: parent
                textStyle: "titleSmall"
                plainText: tab.name
                color: tab.current ? tabs.scheme.primary : tabs.scheme.onSurfaceVariant
            }
            FocusRing {
                scheme: tabs.scheme
                shown: tabBar.activeFocus && tab.current
                shapeRadius: 8
            }
            MouseArea {
                anchors.fill: parent
                onClicked: tabs.selectGroup(tab.name)
            }
        }
    }
    Rectangle {
        objectName: "tabsMore"
        visible: tabs.tabsOverflow && groupsModel.count > 0
        anchors.right: tabBar.right
        anchors.verticalCenter: tabBar.verticalCenter
        width: 48
        height: tabBar.height
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: Theme.opacity(tabs.scheme.surface, 10) }
            GradientStop { position: 0.1; color: tabs.scheme.surface }
        }
        CommonIconButton {
            objectName: "tabsMoreButton"
            anchors.centerIn: parent
            iconName: Icons.chevronRight
            onClicked: tabs.moreRequested()
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
        }
    }

    // One view for whichever group is shown: a tab switch hands it the other group,
    // so the grid keeps its cards for reuse instead of building every card again.
    ProxyGroupView {
        id: body
        readonly property bool shown: groupsModel.count > 0 && tabs.shownName.length > 0
        visible: shown
        x: 0
        y: tabBar.height
        width: tabs.width
        height: tabs.height - tabBar.height
        groupName: shown ? tabs.shownName : ""
        columns: groupsModel.columns
        cardType: groupsModel.cardType
        scrollStore: tabs.scrollStore
        storageKey: tabs.profileKey + "_proxiesTabList_" + tabs.shownName
        onChoose: (n, pinned, back) => tabs.choose(body.groupName, body.proxies.groupType, n, pinned, back)
        onTestDelay: n => tabs.testDelay(body.groupName, body.proxies.testUrl, n)
    }
}
