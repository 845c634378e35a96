import QtQuick
import Quorvel.Widgets
import Quorvel.State as QS
import Quorvel.Actions
import Quorvel.Enums

// The signed-in home page: the side bar (wider than 600) or the floating bottom bar around
// the paged view of the current items. The page on display is `currentPageLabelProvider`;
// the bars only assign it.
Item {
    id: home
    objectName: "homePage"

    property ColorScheme scheme: Theme.scheme
    readonly property var navigationState: navigation.value ?? ({})
    readonly property var currentItems: currentItemsWatch.value ? currentItemsWatch.value.value : []
    readonly property bool mobile: mobileWatch.value === true
    readonly property int pageLabel: pageLabelWatch.value ?? Enums.PageLabel.dashboard
    readonly property int currentIndex: navigationState.currentIndex ?? 0
    readonly property color pageBackground: Theme.pageBackground
    readonly property color navigationBackground: Theme.navigationBackground
    readonly property bool animateToPage: appSetting.value ? appSetting.value.isAnimateToPage === true : false

    function toPage(label) {
        pageLabelWatch.assign(label)
    }

    // The back rule of the home page: a sub-page open inside the current page closes
    // first; otherwise the back-or-exit action decides (it does nothing while a
    // SystemBackBlock is shown). The home route itself is never popped.
    function handleBack() {
        let navigator = pageView.navigatorOf(home.pageLabel)
        if (!navigator)
            navigator = BaseNavigator.navigatorOf(home)
        if (navigator && navigator.depth > 1 && navigator.popRoute(undefined))
            return true
        if (!BackDispatcher.blocked && backBlock.value !== true && Actions.systemAction)
            Actions.systemAction.handleBackOrExitCommand()
        return true
    }

    QS.ProviderWatch { id: navigation; provider: "navigationStateProvider" }
    QS.ProviderWatch { id: currentItemsWatch; provider: "currentNavigationItemsStateProvider" }
    QS.ProviderWatch { id: mobileWatch; provider: "isMobileViewProvider" }
    QS.ProviderWatch { id: pageLabelWatch; provider: "currentPageLabelProvider" }
    QS.ProviderWatch { id: appSetting; provider: "appSettingProvider" }
    QS.ProviderWatch { id: backBlock; provider: "backBlockProvider" }
    QS.ProviderWatch { id: sideWidth; provider: "sideWidthProvider" }
    QS.ProviderWatch { id: viewWidth; provider: "viewWidthProvider" }

    // SystemBackBlock holds the kit's block; the back-or-exit action reads the provider.
    Connections {
        target: BackDispatcher
        function onBlockedChanged() { home.syncBackBlock() }
    }
    function syncBackBlock() {
        if (backBlock.value !== BackDispatcher.blocked)
            backBlock.assign(BackDispatcher.blocked)
    }

    property int backId: 0
    Component.onCompleted: {
        backId = BackDispatcher.push(function() { return home.handleBack() }, home)
        syncBackBlock()
    }
    Component.onDestruction: BackDispatcher.remove(backId)

    // The width the side bar takes, written after layout and only when it changes.
    function updateSideWidth() {
        if (home.mobile)
            return
        const window = typeof viewWidth.value === "number" && !isNaN(viewWidth.value) ? viewWidth.value : home.width
        const width = window - content.width
        if (sideWidth.value !== width)
            sideWidth.assign(width)
    }

    Row {
        anchors.fill: parent

        AppSidebar {
            id: sidebar
            visible: !home.mobile
            width: visible ? 90 : 0
            height: parent.height
            scheme: home.scheme
            items: home.currentItems
            currentIndex: home.currentIndex
            onToPage: label => home.toPage(label)
        }

        Rectangle {
            id: content
            objectName: "homeContent"
            width: parent.width - sidebar.width
            height: parent.height
            clip: true
            color: home.pageBackground
            onWidthChanged: Qt.callLater(home.updateSideWidth)
            Component.onCompleted: Qt.callLater(home.updateSideWidth)

            HomePageView {
                id: pageView
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: home.mobile ? bottomBar.top : parent.bottom
                items: home.currentItems
                pageLabel: home.pageLabel
                wrapInNavigator: !home.mobile
                animate: home.animateToPage && home.mobile
            }

            HomeBottomBar {
                id: bottomBar
                visible: home.mobile
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: visible ? implicitHeight : 0
                scheme: home.scheme
                background: home.navigationBackground
                items: home.currentItems
                currentIndex: home.currentIndex
                onToPage: label => home.toPage(label)
            }
        }
    }
}
