import QtQuick
import QtTest
import Quorvel.Widgets
import Quorvel.Views.Dashboard

Item {
    id: root
    width: 1000
    height: 900

    Component {
        id: pageComponent
        TrafficDetailsPage { anchors.fill: parent }
    }
    // The tools page opens the screen by its address on its own navigator.
    Component {
        id: navigatorComponent
        CommonNavigator {
            anchors.fill: parent
            initialItem: Rectangle { objectName: "openingPage"; color: "white" }
        }
    }

    TestCase {
        name: "TrafficDetailsPage"
        when: windowShown

        property var page: null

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
            if (item.contentItem && item.contentItem !== item) {
                const found = findByName(item.contentItem, name)
                if (found)
                    return found
            }
            return null
        }
        function item(name) {
            const found = findByName(page, name)
            verify(found, name)
            return found
        }
        function open(rows, fails) {
            probe.setTrafficRows(rows, fails ?? "")
            page = createTemporaryObject(pageComponent, root)
            verify(page)
            tryVerify(() => !item("trafficLoading").visible)
        }
        function cleanup() { page = null }
        // The scaffold keeps its own bar, hidden, beside the page's: the shown one counts.
        function shown(item, name) {
            if (!item || !item.visible)
                return null
            if (item.objectName === name)
                return item
            const kids = item.children || []
            for (let i = 0; i < kids.length; ++i) {
                const found = shown(kids[i], name)
                if (found)
                    return found
            }
            return null
        }

        function test_empty_log() {
            open(0)
            verify(item("trendEmpty").visible)
            verify(item("tableEmpty").visible)
            compare(item("tableEmpty").text, "近30天暂无流量记录")
            compare(item("rangeText").text, "0 条")
            compare(item("pageText").text, "1/1")
            verify(!item("previousPage").enabled)
            verify(!item("nextPage").enabled)
        }

        function test_paging_and_refresh() {
            open(21)
            verify(!item("trendEmpty").visible)
            compare(item("pageText").text, "1/3")
            compare(item("rangeText").text, "1-10 / 21 条")
            mouseClick(item("nextPage"))
            mouseClick(item("nextPage"))
            compare(item("rangeText").text, "21-21 / 21 条")
            compare(item("pageText").text, "3/3")
            verify(!item("nextPage").enabled)
            verify(item("previousPage").enabled)
            compare(findByName(page, "tableRow_0") !== null, true)
            mouseClick(item("refreshButton"))
            tryCompare(item("pageText"), "text", "1/3", 1000, "a refresh starts on the first page")
        }

        function test_failure_and_retry() {
            open(3, "令牌无效")
            verify(item("trafficError").visible)
            compare(item("errorText").text, "令牌无效")
            probe.setTrafficRows(3)
            mouseClick(item("retryButton"))
            tryVerify(() => !item("trafficError").visible)
            compare(item("rangeText").text, "1-3 / 3 条")
        }

        // Pushed alone by its address: it loads with its own state, every opening loads
        // again, its bar leads back, and Escape goes back too.
        function test_pushed_alone_by_address() {
            const nav = createTemporaryObject(navigatorComponent, root)
            const url = "qrc:/Quorvel/Views/Dashboard/TrafficDetailsPage.qml"
            const cases = [{ leave: "escape", rows: 12, range: "1-10 / 12 条" },
                           { leave: "backButton", rows: 3, range: "1-3 / 3 条" }]
            for (const c of cases) {
                probe.setTrafficRows(c.rows)
                BaseNavigator.push(nav.currentItem, url)
                tryCompare(nav, "depth", 2)
                tryCompare(nav, "busy", false)
                page = nav.currentItem
                compare(page.objectName, "trafficDetailsPage")
                tryVerify(() => !item("trafficLoading").visible)
                compare(item("rangeText").text, c.range, c.leave + ": a fresh load on its first page")
                const back = shown(page, "appBarBack")
                verify(back, "the bar leads back")
                if (c.leave === "escape") {
                    keyClick(Qt.Key_Escape)
                } else {
                    mouseClick(back)
                }
                tryCompare(nav, "depth", 1)
                tryCompare(nav, "busy", false)
                compare(nav.currentItem.objectName, "openingPage", c.leave)
            }
        }

        function test_no_back_button_as_a_page_of_its_own() {
            open(0)
            verify(shown(page, "appBarBack") === null)
            verify(shown(page, "refreshButton") !== null)
        }
    }
}
