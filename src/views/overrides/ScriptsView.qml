import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Overrides

// "Script": the saved override scripts, one selectable at a time. "Add" and "Edit" open
// the text editor; a save checks the name before anything is written. While a script is
// selected a back clears the selection instead of leaving.
CommonScaffold {
    id: page
    objectName: "scriptsView"
    title: (DialogTexts.revision, DialogTexts.tr("script"))
    isLoading: false
    readonly property bool selecting: scripts.chosenId.length > 0
    property Component editorPage: Component { EditorPage {} }

    // Saves the editor's text under `title`; asks for a name when there is none.
    function save(editor, scriptId, openedLabel, title, text) {
        const step = scripts.save(scriptId, title, text)
        if (step === 0) {
            BaseNavigator.pop(editor, undefined)
        } else if (step === 1) {
            BaseNavigator.showDialog(editor, nameDialog, { props: {
                title: (DialogTexts.revision, DialogTexts.tr("save")),
                value: "",
                hintText: (DialogTexts.revision, DialogTexts.tr("pleaseEnterScriptName")),
                validator: value => scripts.nameError(value, openedLabel) } }).then(name => {
                    if (typeof name === "string" && name.length > 0)
                        page.save(editor, scriptId, openedLabel, name, text)
                })
        } else if (step === 2) {
            BaseNavigator.showDialog(editor, messageDialog, { props: {
                text: (DialogTexts.revision, DialogTexts.format("existsTip", DialogTexts.tr("name"))) } })
        }
    }
    function openEditor(scriptId) {
        const openedLabel = scriptId.length > 0 ? scripts.chosenLabel : null
        const openedText = scripts.textOf(scriptId)
        BaseNavigator.push(page, editorPage, {
            title: openedLabel ?? "",
            content: openedText,
            languages: ["javascript"],
            canImport: true,
            canEditTitle: true,
            saveHandler: (editor, title, text) => page.save(editor, scriptId, openedLabel, title, text),
            popHandler: (editor, title, text) => {
                if (text === openedText)
                    return true
                return BaseNavigator.showDialog(editor, messageDialog, { props: {
                    text: (DialogTexts.revision, DialogTexts.tr("saveChanges")) } }).then(answer => {
                        if (answer !== true)
                            return true
                        page.save(editor, scriptId, openedLabel, title, text)
                        return false
                    })
            }
        })
    }
    function confirmDelete() {
        const id = scripts.chosenId
        BaseNavigator.showDialog(page, messageDialog, { props: {
            text: (DialogTexts.revision, DialogTexts.format("deleteTip", DialogTexts.tr("script"))) } }).then(answer => {
                if (answer === true)
                    scripts.remove(id)
            })
    }

    actions: [
        FilledTonalButton {
            objectName: "deleteButton"
            visible: page.selecting
            compact: true
            contentItem: Icon { icon: Icons.trash; size: 20 }
            Accessible.name: (DialogTexts.revision, DialogTexts.tr("delete"))
            onClicked: page.confirmDelete()
        },
        CommonFilledButton {
            objectName: "editButton"
            visible: page.selecting
            compact: true
            text: (DialogTexts.revision, DialogTexts.tr("edit"))
            onClicked: page.openEditor(scripts.chosenId)
        },
        FilledTonalButton {
            objectName: "addButton"
            visible: !page.selecting
            compact: true
            text: (DialogTexts.revision, DialogTexts.tr("add"))
            onClicked: page.openEditor("")
        }
    ]

    ScriptsModel { id: scripts; objectName: "scriptsModel" }
    Component { id: nameDialog; InputDialog {} }
    Component { id: messageDialog; MessageDialog { objectName: "scriptsQuestion" } }

    CommonPopScope {
        objectName: "selectionPopScope"
        active: page.selecting
        popGuard: function() {
            scripts.clearSelection()
            return false
        }
    }
    NullStatus {
        objectName: "emptyScripts"
        anchors.fill: parent
        visible: scripts.count === 0
        illustration: "script"
        label: (DialogTexts.revision, DialogTexts.format("nullTip", DialogTexts.tr("script")))
    }
    ListView {
        objectName: "scriptsList"
        anchors.fill: parent
        anchors.topMargin: 8
        visible: scripts.count > 0
        clip: true
        spacing: 8
        model: scripts
        delegate: CommonSelectedListItem {
            required property string scriptId
            required property string label
            required property bool chosen
            objectName: "scriptRow_" + label
            width: ListView.view.width
            scheme: page.scheme
            title: label
            isSelected: chosen
            onSelectionToggled: scripts.tap(scriptId)
            onOpened: scripts.tap(scriptId)
        }
    }
}
