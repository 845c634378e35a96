import QtQuick
import QtTest
import Quorvel.Widgets

// The editor page: read-only without a save callback, the save button's state, the
// title limits, late content, the find panel's count, the selection menu's entries,
// imports (undoable; failures say why) and the back guard.
Item {
    id: host
    width: 900
    height: 600

    Component {
        id: pageComponent
        EditorPage {
            anchors.fill: parent
        }
    }

    TestCase {
        id: test
        name: "EditorPage"
        when: windowShown

        property var saved: []

        // Offscreen, a frame is drawn only when something changed, and waitForRendering
        // would run to its time-out; asking for a frame first ends the wait on the next
        // one, with every item polished and laid out.
        function waitForFrame(item) {
            item.Window.window.update()
            waitForRendering(item)
        }

        function makePage(props) {
            const page = createTemporaryObject(pageComponent, host, props)
            verify(page)
            waitForFrame(page)
            return page
        }
        function editable(extra) {
            const props = {
                title: "profile",
                content: "port: 7890\nmode: rule\n",
                canImport: true,
                saveHandler: (page, title, text) => test.saved.push([title, text])
            }
            for (const k in extra)
                props[k] = extra[k]
            return makePage(props)
        }
        function typeText(text) {
            for (const c of text)
                keyClick(c)
        }
        function child(page, name) {
            const item = findChild(page, name)
            verify(item, name)
            return item
        }
        // The page's dialogs live in the window's overlay, not under the page.
        function shownDialog(page, name, timeout) {
            tryVerify(() => page.openDialog !== null && page.openDialog.objectName === name, timeout || 5000)
            const dialog = page.openDialog
            tryVerify(() => dialog.opacity > 0 && dialog.visible)
            return dialog
        }
        function menuKeys(page) {
            const menu = child(page, "actionsMenu")
            return menu.entries.map(e => e.key + (e.enabled ? "" : "(off)"))
        }
        function selectionKeys(page) {
            return child(page, "selectionMenu").entries.map(e => e.key)
        }

        function test_readOnlyWithoutSave() {
            const page = makePage({ title: "preview", content: "a: 1\nb: 2\n", canImport: true })
            verify(page.readOnly)
            verify(page.editor.readOnly)
            compare(child(page, "editorSave").visible, false)
            compare(menuKeys(page), ["search", "undo(off)", "redo(off)"])
            page.editor.selectWordAt(0)
            compare(selectionKeys(page), ["copy", "selectAll"])
            page.editor.forceActiveFocus()
            keyClick(Qt.Key_X)
            compare(page.editor.text, "a: 1\nb: 2\n")
        }

        function test_saveButtonFollowsTitleAndText() {
            test.saved = []
            const page = editable({})
            const save = child(page, "editorSave")
            verify(save.visible)
            verify(!save.enabled)
            page.editor.cursorPosition = 0
            page.editor.forceActiveFocus()
            keyClick(Qt.Key_Z)
            verify(save.enabled)
            keyClick(Qt.Key_Backspace)
            verify(!save.enabled)
            const title = child(page, "editorTitle")
            title.text = "profile2"
            verify(save.enabled)
            mouseClick(save)
            compare(test.saved.length, 1)
            compare(test.saved[0][0], "profile2")
            compare(test.saved[0][1], "port: 7890\nmode: rule\n")
            title.text = "profile"
            verify(!save.enabled)
        }

        function test_titleLimits() {
            const page = editable({})
            const title = child(page, "editorTitle")
            title.forceActiveFocus()
            title.selectAll()
            typeText("abcdefghijklmnopqrstuvwxyz")
            compare(title.text, "abcdefghijklmnopqrst")
            const fixed = editable({ canEditTitle: false })
            verify(!child(fixed, "editorTitle").enabled)
        }

        function test_lateContentFillsTheEditorAndCannotBeUndone() {
            const page = makePage({ title: "x", content: null, saveHandler: () => {} })
            const cover = findChild(page, "editorLoadingCover")
            verify(cover, "loading cover")
            // It covers the body below the 56-px app bar, not the bar.
            compare(cover.mapToItem(page, 0, 0).y, 56)
            compare(cover.height, page.height - 56)
            compare(page.editor.text, "")
            page.content = "loaded: true\n"
            tryCompare(page.editor, "text", "loaded: true\n")
            verify(!page.editor.canUndo)
            // The cover fades out; on a busy machine its animation's frames come late.
            tryVerify(() => findChild(page, "editorLoadingCover") === null, 10000)
            page.editor.cursorPosition = 0
            page.editor.forceActiveFocus()
            keyClick(Qt.Key_A)
            page.content = "loaded: true\n" // the same text again: nothing happens
            wait(0)
            compare(page.editor.text, "aloaded: true\n")
            page.content = null
            wait(0)
            compare(page.editor.text, "aloaded: true\n")
        }

        function test_findPanelCountsAndNavigates() {
            let text = ""
            for (let i = 0; i < 12; ++i)
                text += "- name: node-" + i + "\n"
            const page = editable({ content: text })
            const panel = child(page, "findPanel")
            compare(panel.height, 0)
            page.handleSearch()
            compare(panel.height, 60)
            const field = child(page, "findField")
            verify(field.activeFocus)
            typeText("node")
            compare(page.editor.matchCount, 12)
            mouseClick(child(page, "findNext"))
            mouseClick(child(page, "findNext"))
            compare(child(page, "findMatchText").text, "3/12")
            keyClick(Qt.Key_Return) // Enter goes on to the next match and keeps the focus
            compare(child(page, "findMatchText").text, "4/12")
            verify(field.activeFocus)
            mouseClick(child(page, "findCase"))
            verify(page.editor.findCaseSensitive)
            field.text = "NODE"
            compare(child(page, "findMatchText").text, "none")
            verify(!child(page, "findNext").enabled)
            verify(!child(page, "findPrevious").enabled)
            mouseClick(child(page, "findRegex"))
            verify(page.editor.findRegex)
            field.text = "node-1\\n- name" // one match, across a line break
            compare(page.editor.matchCount, 1)
            compare(page.editor.selectedText, "node-1\n- name")
            mouseClick(child(page, "findCase"))
            field.text = "NODE-\\d+$"
            compare(page.editor.matchCount, 12)
            // The panel only finds, on an editable page too: nothing to open a replace row.
            compare(findChild(page, "findReplaceToggle"), null)
            compare(findChild(page, "replaceField"), null)
            compare(panel.height, 60)
            mouseClick(child(page, "findClose"))
            compare(panel.height, 0)
            compare(page.editor.findPattern, "")
        }

        function test_mobileFindPanelHeight() {
            const page = editable({ isMobile: true })
            page.handleSearch()
            compare(child(page, "findPanel").height, 112)
        }

        function test_selectionMenu() {
            const page = editable({})
            const view = page.editor
            mouseClick(view, view.width - 40, 5, Qt.RightButton) // nothing selected
            const menu = child(page, "selectionMenu")
            tryVerify(() => menu.visible)
            compare(selectionKeys(page), ["paste"])
            menu.close()
            view.selectWordAt(0)
            compare(selectionKeys(page), ["copy", "paste", "cut", "selectAll"])
            view.selectAll()
            compare(selectionKeys(page), ["copy", "paste", "cut"])
            menu.showAt(10, 40)
            verify(menu.visible)
            menu.run("cut")
            compare(view.text, "")
            verify(!menu.visible)
            view.paste()
            compare(view.text, "port: 7890\nmode: rule\n")
            // An emptied selection takes the menu away.
            view.selectWordAt(0)
            menu.showAt(10, 40)
            view.cursorPosition = 3
            verify(!menu.visible)
        }

        function test_importFromFileIsOneUndoStep() {
            const page = editable({})
            compare(menuKeys(page), ["search", "undo(off)", "redo(off)", "fetch"])
            page.importFile(fixturesDir + "/editor/profile.yaml")
            compare(page.editor.text, "port: 7890\nmode: rule\n# 中文 comment\n")
            verify(page.editor.canUndo)
            page.editor.undo()
            compare(page.editor.text, "port: 7890\nmode: rule\n")
            page.importFile(fixturesDir + "/editor/image.png")
            const error = shownDialog(page, "importError")
            compare(child(error, "importErrorText").text, "The file is not a text file")
            compare(page.editor.text, "port: 7890\nmode: rule\n")
            mouseClick(child(error, "importErrorConfirm"))
            tryVerify(() => page.openDialog === null)
        }

        function test_importUrlDialog() {
            const page = editable({})
            // Cancel closes without a fetch.
            page.importUrl()
            let dialog = shownDialog(page, "urlDialog")
            mouseClick(child(dialog, "urlCancel"))
            tryVerify(() => page.openDialog === null)
            compare(page.editor.text, "port: 7890\nmode: rule\n")

            page.importUrl()
            dialog = shownDialog(page, "urlDialog")
            const field = child(dialog, "urlField")
            field.forceActiveFocus()
            mouseClick(child(dialog, "urlSubmit"))
            compare(child(dialog, "urlProblem").text, "Value cannot be empty")
            field.text = "ftp://example.com/a.yaml"
            compare(child(dialog, "urlProblem").text, "Only http and https addresses can be imported")
            mouseClick(child(dialog, "urlSubmit"))
            wait(200)
            compare(page.openDialog, dialog)
            field.text = "http://127.0.0.1:9/profile.yaml" // the discard port: refused
            mouseClick(child(dialog, "urlSubmit"))
            const error = shownDialog(page, "importError", 10000)
            verify(child(error, "importErrorText").text.startsWith("Download failed: "))
            compare(page.editor.text, "port: 7890\nmode: rule\n")
            // A back closes the dialog, not the page.
            BackDispatcher.dispatch()
            tryVerify(() => page.openDialog === null)
        }

        function test_backGuard() {
            let answer = false
            let asked = []
            const page = editable({ popHandler: (p, title, text) => { asked.push(text); return Promise.resolve(answer) } })
            const closed = createTemporaryObject(signalSpyComponent, test, { target: page, signalName: "closeRequested" })
            page.handleBack()
            compare(asked.length, 1)
            // The refusal settles over several turns of the event loop; until then the
            // guard ignores another back. One turn is not always enough on a busy machine.
            const scope = findChild(page, "editorPopScope")
            tryVerify(() => !scope.asking)
            compare(closed.count, 0)
            answer = true
            mouseClick(child(page, "editorBack"))
            tryCompare(closed, "count", 1)
            const plain = makePage({ title: "t", content: "" })
            const closedPlain = createTemporaryObject(signalSpyComponent, test, { target: plain, signalName: "closeRequested" })
            plain.handleBack()
            compare(closedPlain.count, 1)
        }

        // Escape and every other back go through the dispatcher: the open find panel closes
        // first, then the leave rule asks before the page goes.
        function test_backThroughTheDispatcher() {
            let answer = false
            let asked = 0
            const page = editable({ popHandler: () => { ++asked; return Promise.resolve(answer) } })
            const closed = createTemporaryObject(signalSpyComponent, test, { target: page, signalName: "closeRequested" })
            page.handleSearch()
            verify(page.findPanel.active)
            keyClick(Qt.Key_Escape)
            verify(!page.findPanel.active)
            compare(asked, 0)
            keyClick(Qt.Key_Escape)
            compare(asked, 1)
            const scope = findChild(page, "editorPopScope")
            tryVerify(() => !scope.asking) // the answer settles on a later turn
            compare(closed.count, 0)
            answer = true
            verify(BackDispatcher.dispatch())
            tryCompare(closed, "count", 1)
            compare(asked, 2)
        }

    }

    Component {
        id: signalSpyComponent
        SignalSpy {}
    }
}
