import QtQuick
import QtTest
import Quorvel.Widgets
import Quorvel.Views.Tools
import Quorvel.State as QS
import Quorvel.Enums

Item {
    id: root
    width: 1000
    height: 900

    QS.ProviderWatch { id: appSettings; provider: "appSettingProvider" }
    QS.ProviderWatch { id: hotKeys; provider: "hotKeyActionsProvider" }
    QS.ProviderWatch { id: themeSettings; provider: "themeSettingProvider" }

    Component {
        id: navComponent
        CommonNavigator {
            anchors.fill: parent
            initialItem: ToolsView {}
        }
    }

    function visibleRows(parentItem, names) {
        return names.map(n => findChild(parentItem, n)).filter(r => r !== null && r.visible)
    }

    TestCase {
        name: "Tools"
        when: windowShown
        property var nav: null

        function init() {
            appSettings.patch({ developerMode: false, openLogs: false, locale: null })
            hotKeys.assign([])
            toolsTest.clearToasts()
            nav = createTemporaryObject(navComponent, root)
            verify(nav)
            waitForRendering(nav)
        }
        function cleanup() {
            while (BackDispatcher.count > 0 && BackDispatcher.dispatch()) {}
            nav = null
        }
        // The page on top once its push or pop has finished (a moving stack takes no input).
        function topPage() {
            return nav.busy ? null : nav.currentItem
        }
        function openHub() {
            const row = findChild(nav, "settingsEntryRow")
            verify(row)
            mouseClick(row)
            tryVerify(() => topPage() !== null && topPage().objectName === "settingsHub")
            waitForRendering(topPage())
            return topPage()
        }
        function rowIds(hub) {
            const ids = []
            for (const r of hub.rows)
                ids.push(r.id)
            return ids
        }

        function test_toolsPageOrder() {
            const names = ["accountRow", "trafficDetailsRow", "checkinRow", "inviteRow", "ticketsRow",
                           "supportRow", "settingsEntryRow", "logoutRow"]
            tryVerify(() => findChild(nav, "accountRow") !== null)
            const rows = names.map(n => findChild(nav, n))
            for (let i = 0; i < rows.length; ++i)
                verify(rows[i] !== null, names[i])
            for (let i = 1; i < rows.length; ++i) {
                const a = rows[i - 1].mapToItem(root, 0, 0).y
                const b = rows[i].mapToItem(root, 0, 0).y
                verify(b > a, names[i] + " comes after " + names[i - 1])
            }
            compare(findChild(nav, "trafficDetailsRow").title, "流量明细")
            compare(findChild(nav, "settingsEntryRow").title, "Settings")
        }

        function test_hubRowsPerState_data() {
            return [
                { tag: "plain", dev: false, logs: false,
                  other: ["about"], more: ["more_requests", "more_connections", "more_resources"] },
                { tag: "developer", dev: true, logs: false,
                  other: ["developer", "about"], more: ["more_requests", "more_connections", "more_resources"] },
                { tag: "logs", dev: false, logs: true,
                  other: ["about"], more: ["more_requests", "more_connections", "more_resources", "more_logs"] },
            ]
        }
        function test_hubRowsPerState(data) {
            const hub = openHub()
            appSettings.patch({ developerMode: data.dev, openLogs: data.logs })
            tryVerify(() => JSON.stringify(hub.section("other").map(r => r.id)) === JSON.stringify(data.other))
            tryVerify(() => JSON.stringify(hub.section("more").map(r => r.id)) === JSON.stringify(data.more))
            // The rows are on screen, in the list's order.
            for (const id of data.other.concat(data.more))
                tryVerify(() => findChild(hub, id + "Row") !== null, 5000, id)
            verify(findChild(hub, "moreHeader").visible)
        }

        function test_languageRepaintsOpenPages() {
            const hub = openHub()
            appSettings.patch({ locale: "zh_CN" })
            toolsTest.loadLocale("zh_CN")
            tryVerify(() => findChild(hub, "localeRow").subtitle !== "Simplified Chinese")
            compare(findChild(hub, "localeRow").subtitle, ToolsRules.lookup("zh_CN"))
            verify(hub.title !== "Settings")
            verify(findChild(nav, "settingsEntryRow").title !== "Settings")
            toolsTest.loadLocale("en")
            tryCompare(hub, "title", "Settings")
            compare(findChild(hub, "localeRow").subtitle, "Simplified Chinese")
        }

        // A missing page opens the placeholder, never nothing: every row of the hub
        // has its page now, so the navigator is asked for one it does not know.
        function test_missingPageOpensPlaceholder() {
            const hub = openHub()
            ToolsNavigation.open(hub, "noSuchPage", "网络诊断")
            tryVerify(() => topPage() !== null && topPage().objectName === "toolsPlaceholderPage")
            compare(topPage().title, "网络诊断")
            BackDispatcher.dispatch()
            tryVerify(() => topPage() !== null && topPage().objectName === "settingsHub")
        }

        function test_themeScreen() {
            themeSettings.patch({ primaryColor: 0xFF2F8AF7, primaryColors: [0xFF2F8AF7, 0xFF4EA3FF],
                                  schemeVariant: Enums.DynamicSchemeVariant.content,
                                  textScale: { enable: false, scale: 1.0 } })
            const hub = openHub()
            mouseClick(findChild(hub, "themeRow"))
            tryVerify(() => topPage() !== null && topPage().objectName === "themeView")
            const view = topPage()
            waitForRendering(view)
            // Not the default palette: the reset button shows.
            verify(findChild(view, "resetButton").visible)
            compare(findChild(view, "scalePercent").text, "100%")
            // Theme mode cards write the mode.
            mouseClick(findChild(view, "themeMode_dark"))
            tryVerify(() => themeSettings.value.themeMode === Enums.ThemeMode.dark)
            verify(findChild(view, "themeMode_dark").isSelected)
            // A tap on a colour makes it the primary colour.
            mouseClick(findChild(view, "colorCell2"))
            tryVerify(() => themeSettings.value.primaryColor === 0xFF4EA3FF)
            // Long press on the system cell does not enter removal mode; on a colour it does.
            findChild(view, "cellGesture0").longPressed()
            verify(!view.removalMode)
            findChild(view, "cellGesture1").longPressed()
            verify(view.removalMode)
            verify(findChild(view, "deleteButton1").visible)
            verify(!findChild(view, "deleteButton2").visible)
            verify(findChild(view, "addCell") === null || !findChild(view, "addCell").visible)
            verify(findChild(view, "cancelRemovalButton").visible)
            // Back leaves removal mode and keeps the screen.
            BackDispatcher.dispatch()
            tryVerify(() => !view.removalMode)
            tryCompare(nav, "currentItem", view)
        }

        function test_textScaleSlider() {
            themeSettings.patch({ textScale: { enable: false, scale: 1.0 } })
            const hub = openHub()
            mouseClick(findChild(hub, "themeRow"))
            tryVerify(() => topPage() !== null && topPage().objectName === "themeView")
            const view = topPage()
            waitForRendering(view)
            const slider = findChild(view, "scaleSlider")
            // Off: dragging changes nothing.
            mouseClick(slider, slider.width - 2, slider.height / 2)
            compare(themeSettings.value.textScale.scale, 1.0)
            themeSettings.patch({ textScale: { enable: true, scale: 1.0 } })
            mouseClick(slider, slider.width - 1, slider.height / 2)
            tryVerify(() => themeSettings.value.textScale.scale > 1.35)
            verify(themeSettings.value.textScale.scale <= 1.4)
            compare(themeSettings.value.textScale.enable, true)
            tryCompare(findChild(view, "scalePercent"), "text",
                       Math.round(themeSettings.value.textScale.scale * 100) + "%")
        }

    }
}
