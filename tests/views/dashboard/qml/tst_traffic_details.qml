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
    }
}
