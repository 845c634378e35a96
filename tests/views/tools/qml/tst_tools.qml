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

    // The root window binds the kit's scheme to the theme settings this way; this program
    // shows the pages without the window.
    Component {
        id: rootThemeComponent
        Item {
            Binding { target: Theme.scheme; property: "dark"; value: themeSettings.value?.themeMode === Enums.ThemeMode.dark }
            Binding { target: Theme.scheme; property: "pureBlack"; value: themeSettings.value?.pureBlack === true }
            Binding { target: Theme.scheme; property: "variant"; value: "content" }
            Binding { target: Theme.scheme; property: "seed"; value: root.argb(themeSettings.value?.primaryColor ?? 0xFF2F8AF7) }
        }
    }
    // A scheme of its own: the colours a page should show for a seed and a brightness.
    ColorScheme { id: expected; variant: "content" }
    function argb(value) {
        const v = Number(value)
        return Qt.rgba(((v >> 16) & 0xFF) / 255, ((v >> 8) & 0xFF) / 255, (v & 0xFF) / 255,
                       (Math.floor(v / 0x1000000) % 256) / 255)
    }

    function visibleRows(parentItem, names) {
        return names.map(n => findChild(parentItem, n)).filter(r => r !== null && r.visible)
    }

    TestCase {
        name: "Tools"
        when: windowShown
        property var nav: null

        // Offscreen, a frame is drawn only when something changed, and waitForRendering
        // would run to its time-out; asking for a frame first ends the wait on the next
        // one, with every item polished and laid out.
        function waitForFrame(item) {
            item.Window.window.update()
            waitForRendering(item)
        }

        function init() {
            appSettings.patch({ developerMode: false, openLogs: false, locale: null })
            hotKeys.assign([])
            toolsTest.clearToasts()
            nav = createTemporaryObject(navComponent, root)
            verify(nav)
            waitForFrame(nav)
        }
        function cleanup() {
            while (BackDispatcher.count > 0 && BackDispatcher.dispatch()) {}
            nav = null
            // A failed language test leaves no other test in its language.
            toolsTest.loadLocale("en")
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
            waitForFrame(topPage())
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
            compare(findChild(hub, "localeRow").subtitle, "中文简体")
            verify(hub.title !== "Settings")
            verify(findChild(nav, "settingsEntryRow").title !== "Settings")
            toolsTest.loadLocale("en")
            tryCompare(hub, "title", "Settings")
            compare(findChild(hub, "localeRow").subtitle, "Simplified Chinese")
        }

        // Theme and language reach every open page at once: the tools page, the hub under the
        // theme screen and the theme screen itself, from the theme screen's cards and the
        // language dialog, with no page made anew.
        function test_themeAndLanguageRepaintOpenPages() {
            const seed = Theme.scheme.seed, dark = Theme.scheme.dark, variant = Theme.scheme.variant
            themeSettings.patch({ themeMode: Enums.ThemeMode.light, pureBlack: false,
                                  primaryColor: 0xFF2F8AF7, primaryColors: [0xFF2F8AF7, 0xFF4EA3FF],
                                  schemeVariant: Enums.DynamicSchemeVariant.content })
            const wiring = createTemporaryObject(rootThemeComponent, root)
            try {
                const tools = nav.currentItem
                const hub = openHub()
                mouseClick(findChild(hub, "themeRow"))
                tryVerify(() => topPage() !== null && topPage().objectName === "themeView")
                const view = topPage()
                waitForFrame(view)
                const pages = [tools, hub, view]
                const localeRow = findChild(hub, "localeRow")
                const entryRow = findChild(tools, "settingsEntryRow")
                const darkCard = findChild(view, "themeMode_dark")
                expected.seed = argb(0xFF2F8AF7)
                expected.dark = false
                for (const p of pages)
                    verify(Qt.colorEqual(p.color, "#F6FAFF"), p.objectName + " " + p.color)
                verify(Qt.colorEqual(localeRow.subtitleColor, expected.onSurfaceVariant))
                // Copies: a colour read from a property follows the property.
                const lightVariant = String(expected.onSurfaceVariant), lightPrimary = String(expected.primary)

                mouseClick(darkCard)
                mouseClick(findChild(view, "colorCell2"))
                tryVerify(() => themeSettings.value.themeMode === Enums.ThemeMode.dark
                                && themeSettings.value.primaryColor === 0xFF4EA3FF)
                expected.seed = argb(0xFF4EA3FF)
                expected.dark = true
                verify(!Qt.colorEqual(expected.onSurfaceVariant, lightVariant))
                verify(!Qt.colorEqual(expected.primary, lightPrimary))
                for (const p of pages)
                    tryVerify(() => Qt.colorEqual(p.color, expected.surface), 5000, p.objectName + " " + p.color)
                verify(Qt.colorEqual(localeRow.subtitleColor, expected.onSurfaceVariant), String(localeRow.subtitleColor))
                verify(Qt.colorEqual(entryRow.subtitleColor, expected.onSurfaceVariant), String(entryRow.subtitleColor))
                verify(Qt.colorEqual(darkCard.iconColor, expected.primary), String(darkCard.iconColor))
                compare(nav.currentItem, view)

                // The language from the hub's dialog, the theme screen back on top.
                BackDispatcher.dispatch()
                tryVerify(() => topPage() === hub)
                mouseClick(localeRow)
                const list = openDialog("optionsList")
                mouseClick(findChild(list, "option4"))
                dialogGone("optionsList")
                compare(appSettings.value.locale, "zh_CN")
                // The application root loads the stored language.
                toolsTest.loadLocale(appSettings.value.locale)
                tryCompare(hub, "title", "设置")
                compare(localeRow.subtitle, "中文简体")
                compare(entryRow.title, "设置")
                mouseClick(findChild(hub, "themeRow"))
                tryVerify(() => topPage() !== null && topPage().objectName === "themeView")
                const view2 = topPage()
                compare(view2.title, "主题")
                // Back to English by the dialog's choice, with the theme screen on top.
                localeRow.changed(ToolsRules.languageOptions[1])
                tryVerify(() => appSettings.value.locale === "en")
                toolsTest.loadLocale(appSettings.value.locale)
                tryCompare(view2, "title", "Theme")
                compare(hub.title, "Settings")
                compare(localeRow.subtitle, "English")
                compare(entryRow.title, "Settings")
            } finally {
                wiring.destroy()
                Theme.scheme.seed = seed
                Theme.scheme.dark = dark
                Theme.scheme.variant = variant
                Theme.scheme.pureBlack = false
            }
        }

        // The loopback tool needs an elevated start, which only Windows has: here its row is
        // left out, and a start asked for anyway is refused (this build names no digest).
        function test_loopbackRowLeftOut() {
            const hub = openHub()
            compare(ToolsRules.loopbackAvailable, false)
            verify(rowIds(hub).indexOf("loopback") < 0)
            verify(findChild(hub, "loopbackRow") === null)
            compare(ToolsEffects.startLoopbackTool(), false)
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
            waitForFrame(view)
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
            waitForFrame(view)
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

        // ---------------------------------------------------------------- dialogs
        // Dialogs are popups on the window's overlay, not children of the page.
        function overlay() {
            return root.Window.window.contentItem
        }
        // `name` inside a dialog that has finished opening (it takes input only then).
        function openDialog(name) {
            let found = null
            tryVerify(() => (found = findChild(overlay(), name)) !== null, 5000, name)
            let dialog = found
            while (dialog && dialog.shown === undefined)
                dialog = dialog.parent
            verify(dialog, "the dialog around " + name)
            tryVerify(() => dialog.shown === true, 5000, name + " shown")
            return found
        }
        function dialogGone(name) {
            tryVerify(() => findChild(overlay(), name) === null, 3000, name + " closes")
        }
        function dismissDialog(how) {
            if (how === "barrier")
                mouseClick(findChild(overlay(), "dialogBarrierArea"), 4, 4)
            else
                keyClick(Qt.Key_Escape)
        }
        // Scrolls `flickable` so that `item` is on screen, as a user would before a click.
        function reveal(flickable, item) {
            const y = item.mapToItem(flickable.contentItem, 0, 0).y
            if (y + item.height > flickable.contentY + flickable.height || y < flickable.contentY)
                flickable.contentY = Math.max(0, Math.min(y - 16, flickable.contentHeight - flickable.height))
            waitForFrame(flickable)
        }
        function openFromHub(rowName, pageName) {
            const hub = openHub()
            const row = findChild(hub, rowName)
            verify(row, rowName)
            reveal(findChild(hub, "hubList"), row)
            mouseClick(row)
            tryVerify(() => topPage() !== null && topPage().objectName === pageName, 5000, pageName)
            waitForFrame(topPage())
            return topPage()
        }

        function test_languageDialog_data() {
            return [
                { tag: "none, choose Simplified Chinese", stored: null, marked: 0, act: "option4", expect: "zh_CN" },
                { tag: "zh_CN, choose Default", stored: "zh_CN", marked: 4, act: "option0", expect: null },
                { tag: "en, choose Japanese", stored: "en", marked: 1, act: "option2", expect: "ja" },
                // A dismissal keeps the language; only "Default" resets it.
                { tag: "ru, barrier", stored: "ru", marked: 3, act: "barrier", expect: "ru" },
                { tag: "ru, Escape", stored: "ru", marked: 3, act: "escape", expect: "ru" },
                { tag: "ja, its own radio", stored: "ja", marked: 2, act: "radio2", expect: "ja" },
            ]
        }
        function test_languageDialog(data) {
            appSettings.patch({ locale: data.stored })
            const hub = openHub()
            const row = findChild(hub, "localeRow")
            mouseClick(row)
            const list = openDialog("optionsList")
            compare(list.count, 5)
            const texts = []
            for (let i = 0; i < 5; ++i) {
                const option = findChild(list, "option" + i)
                texts.push(option.title)
                compare(option.checked, i === data.marked, "option " + i)
            }
            compare(texts, ["Default", "English", "Japanese", "Russian", "Simplified Chinese"])
            if (data.act === "barrier" || data.act === "escape")
                dismissDialog(data.act)
            else
                mouseClick(findChild(list, data.act))
            dialogGone("optionsList")
            compare(appSettings.value.locale ?? null, data.expect)
        }

        // In Chinese the dialog names the languages in Chinese, Simplified Chinese as the
        // row does, and still marks the stored one.
        function test_languageDialogInChinese() {
            appSettings.patch({ locale: "zh_CN" })
            toolsTest.loadLocale("zh_CN")
            const hub = openHub()
            compare(findChild(hub, "localeRow").subtitle, "中文简体")
            mouseClick(findChild(hub, "localeRow"))
            const list = openDialog("optionsList")
            const texts = []
            for (let i = 0; i < 5; ++i)
                texts.push(findChild(list, "option" + i).title)
            compare(texts, ["defaultText", "en", "ja", "ru", "zh_CN"].map(k => ToolsRules.lookup(k)))
            compare(texts[4], "中文简体")
            verify(texts[1] !== "English")
            verify(findChild(list, "option4").checked)
            dismissDialog("escape")
            dialogGone("optionsList")
            compare(appSettings.value.locale, "zh_CN")
            toolsTest.loadLocale("en")
        }

        // Records a combination on `row` and confirms it.
        function record(row, key, mods) {
            mouseClick(row)
            const recorder = openDialog("hotKeyRecorder")
            // It starts at the stored binding; without one it asks for a key.
            compare(findChild(recorder, "pressKeyboard").visible, row.subtitle === DialogTexts.tr("noHotKey"))
            keyPress(key, mods)
            keyRelease(key, mods)
            // Escape is recorded like any key, never a way out.
            keyClick(Qt.Key_Escape)
            verify(findChild(overlay(), "hotKeyRecorder") === recorder)
            compare(recorder.recorder.keyLabel, "ESCAPE")
            keyPress(key, mods)
            keyRelease(key, mods)
            mouseClick(findChild(recorder, "confirmButton"))
            dialogGone("hotKeyRecorder")
        }
        // The tip a refused combination gets once the recorder has closed.
        function expectTip(key) {
            const message = openDialog("messageText")
            compare(message.text, DialogTexts.tr(key))
            mouseClick(findChild(overlay(), "confirmButton"))
            dialogGone("messageText")
        }
        function test_hotKeyRecorder_data() {
            return [
                { tag: "no modifier", key: Qt.Key_A, mods: Qt.NoModifier, tip: "inputCorrectHotkey" },
                { tag: "modifier alone", key: Qt.Key_Shift, mods: Qt.ShiftModifier, tip: "inputCorrectHotkey" },
                { tag: "ctrl+A", key: Qt.Key_A, mods: Qt.ControlModifier, tip: "", shown: "CTRL+A" },
                { tag: "alt+shift+F5", key: Qt.Key_F5, mods: Qt.AltModifier | Qt.ShiftModifier, tip: "",
                  shown: "ALT SHIFT+F5" },
            ]
        }
        function test_hotKeyRecorder(data) {
            const view = openFromHub("hotKeysRow", "hotKeyView")
            const action = ToolsRules.hotActions[0]
            const row = findChild(view, "hotKey" + action + "Row")
            compare(row.subtitle, DialogTexts.tr("noHotKey"))
            record(row, data.key, data.mods)
            if (data.tip.length > 0) {
                expectTip(data.tip)
                compare(row.subtitle, DialogTexts.tr("noHotKey"))
                return
            }
            tryCompare(row, "subtitle", data.shown)
            // The same combination again, here or on another action, is a conflict.
            record(row, data.key, data.mods)
            expectTip("hotkeyConflict")
            const other = findChild(view, "hotKey" + ToolsRules.hotActions[1] + "Row")
            record(other, data.key, data.mods)
            expectTip("hotkeyConflict")
            compare(other.subtitle, DialogTexts.tr("noHotKey"))
            compare(row.subtitle, data.shown)
            // Remove clears it.
            mouseClick(row)
            mouseClick(findChild(openDialog("hotKeyRecorder"), "removeButton"))
            dialogGone("hotKeyRecorder")
            tryCompare(row, "subtitle", DialogTexts.tr("noHotKey"))
        }

        function test_variantDialog() {
            themeSettings.patch({ schemeVariant: Enums.DynamicSchemeVariant.content })
            const view = openFromHub("themeRow", "themeView")
            mouseClick(findChild(view, "variantButton"))
            const list = openDialog("optionsList")
            const current = ToolsRules.schemeVariants.indexOf(Enums.DynamicSchemeVariant.content)
            verify(current >= 0)
            verify(findChild(list, "option" + current).checked)
            // Another variant is written; a dismissal writes nothing.
            const next = (current + 1) % ToolsRules.schemeVariants.length
            mouseClick(findChild(list, "option" + next))
            dialogGone("optionsList")
            tryVerify(() => themeSettings.value.schemeVariant === ToolsRules.schemeVariants[next])
            mouseClick(findChild(view, "variantButton"))
            openDialog("optionsList")
            dismissDialog("escape")
            dialogGone("optionsList")
            compare(themeSettings.value.schemeVariant, ToolsRules.schemeVariants[next])
        }

        function test_paletteDialog() {
            themeSettings.patch({ primaryColor: 0x802F8AF7, primaryColors: [0xFF2F8AF7] })
            const view = openFromHub("themeRow", "themeView")
            // Every cell has a hidden add button; the add cell's is the shown one (cells are
            // made anew when the colours change).
            const addButton = () => {
                const button = findChild(findChild(view, "addCell"), "addButton")
                reveal(findChild(view, "themeList"), button)
                return button
            }
            mouseClick(addButton())
            let dialog = openDialog("paletteDialog")
            // It starts at the current primary colour, fully opaque.
            compare(ToolsRules.argb(dialog.picked), 0xFF2F8AF7)
            // The same colour again is refused with a toast.
            toolsTest.clearToasts()
            mouseClick(findChild(dialog, "confirmButton"))
            dialogGone("paletteDialog")
            tryVerify(() => toolsTest.toasts.length === 1)
            compare(themeSettings.value.primaryColors.length, 1)
            // A new colour is stored opaque.
            mouseClick(addButton())
            dialog = openDialog("paletteDialog")
            dialog.picked = Qt.rgba(1, 0, 0, 0.5)
            mouseClick(findChild(dialog, "confirmButton"))
            dialogGone("paletteDialog")
            tryVerify(() => themeSettings.value.primaryColors.length === 2)
            compare(themeSettings.value.primaryColors[1], 0xFFFF0000)
            // Cancel adds nothing.
            mouseClick(addButton())
            dialog = openDialog("paletteDialog")
            mouseClick(findChild(dialog, "cancelButton"))
            dialogGone("paletteDialog")
            compare(themeSettings.value.primaryColors.length, 2)
        }

        // The developer screen's confirmations: declined changes nothing.
        function test_developerConfirmations_data() {
            return [
                { tag: "crash declined", row: "crashTestRow", text: "confirmForceCrashCore", answer: "cancelButton", crashes: 0 },
                { tag: "crash confirmed", row: "crashTestRow", text: "confirmForceCrashCore", answer: "confirmButton", crashes: 1 },
                { tag: "clear declined", row: "clearDataRow", text: "confirmClearAllData", answer: "cancelButton", crashes: 0 },
            ]
        }
        function test_developerConfirmations(data) {
            appSettings.patch({ developerMode: true })
            const view = openFromHub("developerRow", "developerView")
            const before = toolsTest.crashCalls
            const row = findChild(view, data.row)
            verify(row && row.visible, data.row)
            mouseClick(row)
            openDialog("messageText")
            compare(findChild(overlay(), "messageText").text, DialogTexts.tr(data.text))
            mouseClick(findChild(overlay(), data.answer))
            dialogGone("messageText")
            compare(toolsTest.crashCalls - before, data.crashes)
            compare(topPage(), view)
        }

        function test_aboutFiveTaps() {
            const view = openFromHub("aboutRow", "aboutView")
            const header = findChild(view, "aboutHeader")
            // The website row shows the configured host.
            compare(findChild(view, "websiteRow").title, "www.example.com")
            for (let i = 0; i < 5; ++i)
                mouseClick(header, 20, 20)
            tryVerify(() => appSettings.value.developerMode === true)
            compare(toolsTest.toasts[toolsTest.toasts.length - 1], DialogTexts.tr("developerModeEnableTip"))
        }

        // ---------------------------------------------------------------- keyboard
        // Tab walks the rows in reading order; Enter opens the focused row; Escape goes back.
        function focusedRow(item) {
            for (let it = root.Window.window.activeFocusItem; it; it = it.parent) {
                if (it.objectName.endsWith("Row"))
                    return it.objectName
            }
            return ""
        }
        function test_hubKeyboard() {
            const hub = openHub()
            hub.forceActiveFocus()
            const order = []
            for (let i = 0; i < 14; ++i) {
                keyClick(Qt.Key_Tab)
                const name = focusedRow(hub)
                if (name.length > 0 && order.indexOf(name) < 0)
                    order.push(name)
            }
            const expected = hub.rows.map(r => r.id + "Row")
            compare(order.slice(0, expected.length), expected)
            // Back to the theme row, and Enter opens it.
            while (focusedRow(hub) !== "themeRow")
                keyClick(Qt.Key_Tab)
            verify(findChild(hub, "themeRow").visualFocus)
            keyClick(Qt.Key_Return)
            tryVerify(() => topPage() !== null && topPage().objectName === "themeView")
            keyClick(Qt.Key_Escape)
            tryVerify(() => topPage() !== null && topPage().objectName === "settingsHub")
            keyClick(Qt.Key_Escape)
            tryVerify(() => topPage() !== null && topPage().objectName === "toolsView")
        }
        function test_toolsPageKeyboard() {
            tryVerify(() => findChild(nav, "accountRow") !== null)
            const page = topPage()
            page.forceActiveFocus()
            const seen = []
            for (let i = 0; i < 16; ++i) {
                keyClick(Qt.Key_Tab)
                const name = focusedRow(page)
                if (name.length > 0 && seen.indexOf(name) < 0)
                    seen.push(name)
            }
            // Traffic before settings, as on screen.
            verify(seen.indexOf("trafficDetailsRow") >= 0, JSON.stringify(seen))
            verify(seen.indexOf("settingsEntryRow") > seen.indexOf("trafficDetailsRow"), JSON.stringify(seen))
            while (focusedRow(page) !== "settingsEntryRow")
                keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Enter)
            tryVerify(() => topPage() !== null && topPage().objectName === "settingsHub")
        }

        // The focus stops Tab reaches from the page's start, in order, until it comes round
        // again. Each shows its focus as it gets it.
        function tabStops(page, max) {
            page.forceActiveFocus()
            const stops = []
            for (let i = 0; i < max; ++i) {
                keyClick(Qt.Key_Tab)
                const item = root.Window.window.activeFocusItem
                if (!item || stops.indexOf(item) >= 0)
                    break
                verify(item.visualFocus !== false, "focus shows on " + stopName(item))
                stops.push(item)
            }
            return stops
        }
        // A switch row's focus is on its switch: the stop is named after the row.
        function stopName(item) {
            for (let it = item; it; it = it.parent) {
                if (it.objectName.length > 0 && it.objectName !== "listItemSwitch")
                    return it.objectName
            }
            return ""
        }
        // Reading order in the list's content (not moved by scrolling): a stop whose middle
        // is level with the one before it lies to its right, any other below it.
        function verifyReadingOrder(list, stops) {
            for (let i = 1; i < stops.length; ++i) {
                const a = stops[i - 1].mapToItem(list.contentItem, 0, 0)
                const b = stops[i].mapToItem(list.contentItem, 0, 0)
                const middle = b.y + stops[i].height / 2
                const what = stopName(stops[i]) + " after " + stopName(stops[i - 1])
                if (middle >= a.y && middle < a.y + stops[i - 1].height)
                    verify(b.x > a.x, what + " lies to its right")
                else
                    verify(middle >= a.y + stops[i - 1].height, what + " lies below it")
            }
        }
        function focusOn(name) {
            for (let i = 0; i < 40 && stopName(root.Window.window.activeFocusItem) !== name; ++i)
                keyClick(Qt.Key_Tab)
            compare(stopName(root.Window.window.activeFocusItem), name)
        }

        // Every screen of the hub by keyboard: Tab walks its controls in reading order with
        // the focus shown, Enter or Space works the focused one, Escape goes back.
        function test_screenKeyboard_data() {
            return [
                { tag: "hot keys", row: "hotKeysRow", page: "hotKeyView", list: "hotKeyList",
                  stops: ToolsRules.hotActions.map(a => "hotKey" + a + "Row") },
                // Its section's rows are placed by a positioner, which places them when a
                // frame is drawn; this offscreen window draws none, so only their order counts.
                { tag: "about", row: "aboutRow", page: "aboutView", list: "aboutList",
                  stops: ["websiteRow", "updateRow"], unplaced: true },
                { tag: "developer", row: "developerRow", page: "developerView", list: "developerList",
                  stops: ["developerModeSwitch"].concat(ToolsRules.developerRows(true).map(r => r + "Row")) },
                { tag: "theme", row: "themeRow", page: "themeView", list: "themeList",
                  stops: ["themeMode_auto", "themeMode_light", "themeMode_dark", "variantButton", "resetButton",
                          "cellGesture0", "cellGesture1", "cellGesture2", "addButton", "pureBlackRow",
                          "textScaleRow", "scaleSlider"] },
            ]
        }
        function test_screenKeyboard(data) {
            appSettings.patch({ developerMode: true })
            themeSettings.patch({ themeMode: Enums.ThemeMode.system, primaryColor: 0xFF2F8AF7,
                                  primaryColors: [0xFF2F8AF7, 0xFF4EA3FF], pureBlack: false,
                                  textScale: { enable: true, scale: 1.0 } })
            const view = openFromHub(data.row, data.page)
            const stops = tabStops(view, 40)
            const names = stops.map(stopName)
            compare(names, data.stops)
            if (!data.unplaced)
                verifyReadingOrder(findChild(view, data.list), stops)

            if (data.tag === "hot keys") {
                focusOn(data.stops[0])
                keyClick(Qt.Key_Return)
                openDialog("hotKeyRecorder")
                mouseClick(findChild(overlay(), "removeButton"))
                dialogGone("hotKeyRecorder")
            } else if (data.tag === "developer") {
                // The switch of developer mode itself works, by mouse and by keyboard.
                mouseClick(findChild(view, "developerModeSwitch"))
                tryVerify(() => appSettings.value.developerMode === false)
                mouseClick(findChild(view, "developerModeSwitch"))
                tryVerify(() => appSettings.value.developerMode === true)
                focusOn("developerModeSwitch")
                keyClick(Qt.Key_Space)
                tryVerify(() => appSettings.value.developerMode === false)
                keyClick(Qt.Key_Space)
                tryVerify(() => appSettings.value.developerMode === true)
                toolsTest.clearToasts()
                focusOn("messageTestRow")
                keyClick(Qt.Key_Return)
                tryCompare(toolsTest.toasts, "length", 1)
                compare(toolsTest.toasts[0], DialogTexts.tr("messageTestTip"))
            } else if (data.tag === "theme") {
                focusOn("themeMode_dark")
                keyClick(Qt.Key_Space)
                tryVerify(() => themeSettings.value.themeMode === Enums.ThemeMode.dark)
                focusOn("pureBlackRow")
                keyClick(Qt.Key_Space)
                tryVerify(() => themeSettings.value.pureBlack === true)
                focusOn("scaleSlider")
                keyClick(Qt.Key_Right)
                tryVerify(() => themeSettings.value.textScale.scale > 1.0)
            }
            keyClick(Qt.Key_Escape)
            tryVerify(() => topPage() !== null && topPage().objectName === "settingsHub")
        }

        // ---------------------------------------------------------------- dialogs by keyboard
        function isInside(item, outer) {
            for (let it = item; it; it = it.parent) {
                if (it === outer)
                    return true
            }
            return false
        }
        // The theme screen reached by keyboard alone: the settings row, then the theme row.
        function themeByKeyboard() {
            tryVerify(() => topPage() !== null && findChild(topPage(), "settingsEntryRow") !== null)
            topPage().forceActiveFocus()
            focusOn("settingsEntryRow")
            keyClick(Qt.Key_Return)
            tryVerify(() => topPage() !== null && topPage().objectName === "settingsHub")
            topPage().forceActiveFocus()
            focusOn("themeRow")
            keyClick(Qt.Key_Return)
            tryVerify(() => topPage() !== null && topPage().objectName === "themeView")
            const view = topPage()
            view.forceActiveFocus()
            return view
        }
        // The dialog around `name` once it has opened, and its Tab stops from where it put
        // the focus, until Tab comes round: all inside the dialog, each showing its focus.
        function dialogStops(dialog, max) {
            const stops = []
            for (let i = 0; i < max; ++i) {
                keyClick(Qt.Key_Tab)
                const item = root.Window.window.activeFocusItem
                if (!item || stops.indexOf(item) >= 0)
                    break
                verify(isInside(item, dialog), "Tab stays in the dialog, not on " + stopName(item))
                verify(item.visualFocus === true, "focus shows on " + stopName(item))
                stops.push(item)
            }
            return stops
        }
        function dialogAround(name) {
            let d = openDialog(name)
            while (d && d.shown === undefined)
                d = d.parent
            return d
        }

        // The colour-scheme choice: the options in reading order, one stop each with its
        // focus shown; Enter takes the focused option, Escape keeps the stored variant.
        function test_variantDialogKeyboard_data() {
            return [ { tag: "enter", key: Qt.Key_Return }, { tag: "keypad enter", key: Qt.Key_Enter },
                     { tag: "escape", key: Qt.Key_Escape } ]
        }
        function test_variantDialogKeyboard(data) {
            const variants = ToolsRules.schemeVariants
            const stored = Enums.DynamicSchemeVariant.content
            themeSettings.patch({ schemeVariant: stored })
            const view = themeByKeyboard()
            focusOn("variantButton")
            keyClick(Qt.Key_Space)
            const dialog = dialogAround("optionsList")
            const list = findChild(dialog, "optionsList")
            list.forceLayout()
            const stops = dialogStops(dialog, 20)
            compare(stops.map(s => s.objectName), variants.map((v, i) => "option" + i))
            for (let i = 1; i < stops.length; ++i)
                verify(stops[i].mapToItem(list.contentItem, 0, 0).y >= stops[i - 1].mapToItem(list.contentItem, 0, 0).y
                       + stops[i - 1].height, stops[i].objectName + " lies below the one before")
            // Two stops on from the stored one (Tab comes round to the first again).
            const current = variants.indexOf(stored)
            const target = (current + 2) % variants.length
            while (root.Window.window.activeFocusItem.objectName !== "option" + target)
                keyClick(Qt.Key_Tab)
            keyClick(data.key)
            dialogGone("optionsList")
            const expected = data.key === Qt.Key_Escape ? stored : variants[target]
            tryCompare(themeSettings.value, "schemeVariant", expected)
            compare(topPage(), view)
        }

        // The language dialog is the same options dialog: Enter on a focused option stores it.
        function test_languageDialogKeyboard() {
            appSettings.patch({ locale: null })
            tryVerify(() => topPage() !== null && findChild(topPage(), "settingsEntryRow") !== null)
            topPage().forceActiveFocus()
            focusOn("settingsEntryRow")
            keyClick(Qt.Key_Return)
            tryVerify(() => topPage() !== null && topPage().objectName === "settingsHub")
            topPage().forceActiveFocus()
            focusOn("localeRow")
            keyClick(Qt.Key_Return)
            const dialog = dialogAround("optionsList")
            compare(dialogStops(dialog, 10).map(s => s.objectName), ["option0", "option1", "option2", "option3", "option4"])
            while (root.Window.window.activeFocusItem.objectName !== "option3")
                keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Return)
            dialogGone("optionsList")
            tryCompare(appSettings.value, "locale", "ru")
            toolsTest.loadLocale("en")
        }

        // The palette: the picker, Cancel and Confirm in reading order, each showing its
        // focus; the keys move the picked colour; Enter confirms it from the picker as from
        // Confirm and cancels from Cancel; Escape adds nothing.
        function test_paletteDialogKeyboard_data() {
            return [
                { tag: "enter on the picker", stop: "palettePicker", key: Qt.Key_Return, adds: true },
                { tag: "enter on confirm", stop: "confirmButton", key: Qt.Key_Enter, adds: true },
                { tag: "enter on cancel", stop: "cancelButton", key: Qt.Key_Return, adds: false },
                { tag: "escape", stop: "palettePicker", key: Qt.Key_Escape, adds: false },
            ]
        }
        function test_paletteDialogKeyboard(data) {
            themeSettings.patch({ primaryColor: 0xFF2F8AF7, primaryColors: [0xFF2F8AF7] })
            const view = themeByKeyboard()
            focusOn("addButton")
            keyClick(Qt.Key_Return)
            const dialog = dialogAround("paletteDialog")
            const stops = dialogStops(dialog, 10)
            compare(stops.map(s => s.objectName), ["palettePicker", "cancelButton", "confirmButton"])
            for (const s of stops)
                s.parent.ensurePolished()
            const a = stops[0].mapToItem(dialog, 0, 0)
            const b = stops[1].mapToItem(dialog, 0, 0)
            const c = stops[2].mapToItem(dialog, 0, 0)
            verify(b.y >= a.y + stops[0].height, "the buttons lie below the picker")
            verify(c.x > b.x && Math.abs(c.y - b.y) < 1, "Confirm lies right of Cancel")
            // The picker by keyboard: it starts at the primary colour; Right takes more of
            // the square's width (saturation), Down less height (value), Page Up turns the ring.
            focusOn("palettePicker")
            compare(ToolsRules.argb(dialog.picked), 0xFF2F8AF7)
            // Numbers, not the colour: a colour read from a property follows the property.
            const value = dialog.picked.hsvValue
            const saturation = dialog.picked.hsvSaturation
            const hue = dialog.picked.hsvHue
            keyClick(Qt.Key_Down)
            verify(dialog.picked.hsvValue < value - 0.04, "Down darkens")
            keyClick(Qt.Key_Left)
            verify(dialog.picked.hsvSaturation < saturation - 0.04, "Left pales")
            keyClick(Qt.Key_PageUp)
            verify(Math.abs(dialog.picked.hsvHue - hue) > 0.02, "Page Up turns the hue")
            compare(dialog.picked.a, 1)
            const picked = ToolsRules.argb(dialog.picked)
            verify(picked !== 0xFF2F8AF7)
            focusOn(data.stop)
            keyClick(data.key)
            dialogGone("paletteDialog")
            if (data.adds)
                tryCompare(themeSettings.value.primaryColors, "length", 2)
            compare(themeSettings.value.primaryColors[data.adds ? 1 : 0], data.adds ? picked : 0xFF2F8AF7)
            compare(themeSettings.value.primaryColors.length, data.adds ? 2 : 1)
            compare(themeSettings.value.primaryColor, 0xFF2F8AF7)
            compare(topPage(), view)
        }
    }
}
