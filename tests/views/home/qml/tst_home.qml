import QtQuick
import QtTest
import Quorvel.Widgets
import Quorvel.Views.Home
import Quorvel.State as QS
import Quorvel.Enums

Item {
    id: root
    width: 1000
    height: 700

    Component {
        id: homeComponent
        HomePage { anchors.fill: parent }
    }
    Component {
        id: subPage
        Item { objectName: "subPage" }
    }
    Component {
        id: blockComponent
        SystemBackBlock {}
    }

    TestCase {
        id: tc
        name: "HomePage"
        when: windowShown

        property var home: null

        // Offscreen, a frame is drawn only when something changed, and waitForRendering
        // would run to its time-out; asking for a frame first ends the wait on the next
        // one, with every item polished and laid out.
        function waitForFrame(item) {
            item.Window.window.update()
            waitForRendering(item)
        }

        function findByName(item, name) {
            if (!item)
                return null
            if (item.objectName === name)
                return item
            const kids = item.children || []
            for (let i = 0; i < kids.length; ++i) {
                const found = findByName(kids[i], name)
                if (found)
                    return found
            }
            return null
        }
        function holder(label) { return findByName(home, "pageHolder_" + label) }
        function shownLabels() {
            const out = []
            for (let l = 0; l < 9; ++l) {
                const h = holder(l)
                if (h && h.visible)
                    out.push(l)
            }
            return out
        }

        function init() {
            probe.setStarted(false)
            probe.setGroups(false)
            probe.setAnimate(false)
            probe.setPageLabel(0)
            systemAction.reset()
        }
        function makeHome(width) {
            root.width = width
            probe.setViewSize(width, 700)
            home = createTemporaryObject(homeComponent, root)
            verify(home)
            waitForFrame(home)
            return home
        }
        function cleanup() {
            home = null
        }
        // The last page goes while the window still renders, its picture's texture with it.
        function cleanupTestCase() {
            wait(50)
        }

        // The page labels come from the one C++ enumeration and their captions from its table.
        function test_pageLabelsFromCpp() {
            compare(Enums.PageLabel.dashboard, 0)
            compare(Enums.PageLabel.proxies, 1)
            compare(Enums.PageLabel.connections, 8)
            compare(Enums.ChipType["delete"], 1)
            compare(HomePages.count, 9)
            const captions = []
            for (let label = -1; label <= HomePages.count; ++label)
                captions.push(HomePages.caption(label))
            compare(captions, ["", "连接", "节点", "商店", "配置", "我的", "日志", "请求", "资源", "连接", ""])
            try { Enums.PageLabel = {} } catch (e) { /* refused outright is fine too */ }
            compare(Enums.PageLabel.proxies, 1, "read-only")
        }

        function test_barByWidth_data() {
            return [
                { tag: "600 uses the bottom bar", width: 600, mobile: true },
                { tag: "601 uses the side bar", width: 601, mobile: false },
                { tag: "1000 uses the side bar", width: 1000, mobile: false },
            ]
        }
        function test_barByWidth(data) {
            makeHome(data.width)
            const side = findByName(home, "appSidebar")
            const bottom = findByName(home, "bottomBar")
            compare(side.visible, !data.mobile)
            compare(bottom.visible, data.mobile)
            const nav = findByName(home, "pageNavigator_0")
            compare(nav !== null, !data.mobile, "pages sit in navigators of their own only in the wide layouts")
            if (!data.mobile)
                tryVerify(() => probe.sideWidth() === 90, 1000, "the side bar's width reaches sideWidthProvider")
        }

        function test_switchingPages() {
            makeHome(1000)
            compare(shownLabels(), [0])
            mouseClick(findByName(home, "sidebarItem_2")) // 商店
            compare(probe.pageLabel(), 2)
            tryVerify(() => shownLabels().length === 1 && shownLabels()[0] === 2)
            verify(findByName(home, "sidebarItem_2").selected)
            // The dashboard is built anew each time; the shop keeps its page.
            verify(holder(0).children[0].item === null, "the dashboard is released off screen")
            const shopPage = holder(2).children[0].item
            probe.setPageLabel(4)
            tryVerify(() => shownLabels()[0] === 4)
            compare(holder(2).children[0].item, shopPage, "the shop is kept")
        }

        function test_labelNotOfferedThenAdded() {
            probe.setStarted(true)
            probe.setAnimate(true)
            makeHome(400)
            verify(findByName(home, "destination_1") === null, "no proxies without groups")
            const view = findByName(home, "homePageView")
            probe.setPageLabel(1)
            compare(view.position, 0, "an absent label moves nothing")
            verify(findByName(home, "indicator").opacity > 0.5, "and highlights the first item")
            probe.setGroups(true)
            verify(findByName(home, "destination_1") !== null)
            compare(view.position, 1, "jumps, without sliding, as soon as its item is added")
            compare(shownLabels(), [1])
        }

        function test_animationOnlyInTheMobileView() {
            probe.setAnimate(true)
            makeHome(400)
            const view = findByName(home, "homePageView")
            probe.setPageLabel(2)
            verify(view.position < 1, "slides in the mobile view")
            tryCompare(view, "position", 1, 1000)
            home.destroy()
            makeHome(1000)
            const wide = findByName(home, "homePageView")
            probe.setPageLabel(4)
            compare(wide.position, 2, "jumps in the wide views")
        }

        function test_bottomBarChoosesPages() {
            makeHome(400)
            const shop = findByName(home, "destination_2")
            mouseClick(shop)
            compare(probe.pageLabel(), 2)
            tryVerify(() => findByName(shop, "indicator").opacity === 1, 1000, "the chosen destination shows the indicator")
        }

        function test_backPopsTheSubPageFirst() {
            makeHome(1000)
            const nav = findByName(home, "pageNavigator_0")
            BaseNavigator.push(nav.currentItem, subPage)
            tryCompare(nav, "depth", 2)
            BackDispatcher.dispatch()
            tryCompare(nav, "depth", 1)
            compare(systemAction.backOrExitCalls, 0, "the sub-page closed and nothing else")
            BackDispatcher.dispatch()
            tryCompare(systemAction, "backOrExitCalls", 1, 1000, "a second back reaches the action")
            verify(home !== null)
        }

        function test_backBlock() {
            makeHome(1000)
            const block = createTemporaryObject(blockComponent, home)
            tryVerify(() => probe.backBlocked(), 1000, "the block reaches backBlockProvider")
            BackDispatcher.dispatch()
            compare(systemAction.backOrExitCalls, 0, "blocked: nothing happens")
            block.destroy()
            tryVerify(() => !probe.backBlocked(), 1000)
            BackDispatcher.dispatch()
            tryCompare(systemAction, "backOrExitCalls", 1)
        }

        // Escape on the bare home page runs the back rule: with "minimise on exit" on
        // (the default) the settings are saved at once and the window goes back.
        function test_escapeRunsTheBackRule() {
            makeHome(1000)
            home.forceActiveFocus()
            keyClick(Qt.Key_Escape)
            tryCompare(systemAction, "backOrExitCalls", 1)
            compare(systemAction.saves, 1, "saved before the window went back")
            verify(home !== null, "the home route stays")
        }
    }
}
