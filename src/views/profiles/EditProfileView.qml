import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Profiles

// The edit-profile sheet's body: name, and for a URL profile its URL, auto update and
// interval; the profile's file, edited in the editor page or replaced by an upload.
// Nothing is stored before Save; leaving with new file bytes asks first.
Item {
    id: view
    objectName: "editProfileView"
    property ColorScheme scheme: Theme.scheme
    property alias profileId: editor.profileId
    implicitHeight: scroller.contentHeight
    readonly property alias editor: editor

    function tr(key) { return (DialogTexts.revision, DialogTexts.tr(key)) }

    ProfileEditor {
        id: editor
        onCloseRequested: BaseNavigator.safeNestedPop(view, undefined)
        onLoaded: view.fillFields()
    }
    // The fields take the profile's values when it is loaded and are not bound to the
    // editor afterwards: every field shares one change signal, so a binding would put
    // back what the user typed in one field whenever another (or the switch) changed.
    function fillFields() {
        nameField.text = editor.name
        urlField.text = editor.url
        intervalField.text = editor.intervalText
    }
    Component.onCompleted: fillFields()

    // Every shown field is checked; the first invalid one keeps the view open.
    function validate() {
        let ok = nameField.validate()
        if (urlField.visible)
            ok = urlField.validate() && ok
        if (intervalField.visible)
            ok = intervalField.validate() && ok
        return ok
    }
    function save() {
        if (!validate())
            return false
        editor.name = nameField.text
        editor.url = urlField.text
        editor.intervalText = intervalField.text
        editor.save()
        return true
    }

    // The editor page on the file's text; what it returns becomes the bytes to save.
    function editFile() {
        const cached = editor.editorText()
        const result = BaseNavigator.push(view, editorPage, {
            title: editor.title,
            content: cached,
            languages: ["yaml"],
            canEditTitle: false,
            canImport: false,
            saveHandler: (page, title, text) => view.keepText(page, text),
            popHandler: (page, title, text) => view.leaveEditor(page, text),
        })
        result.then(text => {
            if (typeof text === "string")
                editor.takeEditedText(text)
        })
        return result
    }
    function keepText(page, text) {
        const handler = (checked, ok) => {
            if (checked !== text)
                return
            editor.editChecked.disconnect(handler)
            if (ok)
                BaseNavigator.pop(page, text)
        }
        editor.editChecked.connect(handler)
        editor.checkEdit(text)
    }
    // Unchanged text leaves at once; changed text asks whether to keep it.
    function leaveEditor(page, text) {
        if (text === editor.editorText())
            return true
        return BaseNavigator.showDialog(page, cacheQuestion, { props: { title: editor.title } }).then(answer => {
            if (answer !== true)
                return true
            view.keepText(page, text)
            return false
        })
    }

    Component { id: editorPage; EditorPage {} }
    Component {
        id: cacheQuestion
        MessageDialog { text: view.tr("hasCacheChange") }
    }

    CommonPopScope {
        id: popScope
        anchors.fill: parent
        active: editor.hasPendingBytes
        popGuard: () => { editor.leaveWithQuestion(); return false }

        Flickable {
            id: scroller
            objectName: "editScroller"
            anchors.fill: parent
            contentHeight: form.height + 16 + 8 + 72 + 16
            clip: true

            Column {
                id: form
                x: 16
                y: 16 + 8
                width: scroller.width - 32
                spacing: 24

                OutlinedTextField {
                    id: nameField
                    objectName: "nameField"
                    width: parent.width
                    scheme: view.scheme
                    label: view.tr("name")
                    validateOnInteraction: false
                    validator: text => ProfileRules.name(text)
                    KeyNavigation.tab: urlField.visible ? urlField.input : (fileRow.visible ? editChip : saveButton)
                    onSubmitted: urlField.visible ? urlField.input.forceActiveFocus() : view.save()
                }
                OutlinedTextField {
                    id: urlField
                    objectName: "urlField"
                    visible: editor.isUrl
                    width: parent.width
                    scheme: view.scheme
                    label: view.tr("url")
                    maxLines: 5
                    validateOnInteraction: false
                    validator: text => ProfileRules.url(text)
                    onSubmitted: view.save()
                }
                ListItem {
                    objectName: "autoUpdateRow"
                    visible: editor.isUrl
                    width: parent.width
                    scheme: view.scheme
                    kind: "switch"
                    title: view.tr("autoUpdate")
                    checked: editor.autoUpdate
                    onSwitched: value => editor.autoUpdate = value
                }
                OutlinedTextField {
                    id: intervalField
                    objectName: "intervalField"
                    visible: editor.isUrl && editor.autoUpdate
                    width: parent.width
                    scheme: view.scheme
                    label: view.tr("autoUpdateInterval")
                    validateOnInteraction: false
                    validator: text => ProfileRules.interval(text)
                    onSubmitted: view.save()
                }
                Column {
                    id: fileRow
                    objectName: "fileRow"
                    visible: editor.hasFileInfo
                    opacity: visible ? 1 : 0
                    Behavior on opacity { NumberAnimation { duration: 300 } }
                    width: parent.width
                    spacing: 8
                    M3Text {
                        scheme: view.scheme
                        textStyle: "bodyLarge"
                        text: view.tr("profile")
                    }
                    M3Text {
                        objectName: "fileDesc"
                        width: parent.width
                        scheme: view.scheme
                        textStyle: "bodyMedium"
                        color: view.scheme.onSurfaceVariant
                        text: editor.fileDesc
                        wrapMode: Text.Wrap
                    }
                    Flow {
                        width: parent.width
                        spacing: 12
                        CommonChip {
                            id: editChip
                            objectName: "editFileChip"
                            scheme: view.scheme
                            avatar: Icons.edit
                            label: view.tr("edit")
                            onClicked: view.editFile()
                        }
                        CommonChip {
                            objectName: "uploadFileChip"
                            scheme: view.scheme
                            avatar: Icons.upload
                            label: view.tr("upload")
                            onClicked: editor.upload()
                        }
                    }
                }
            }
        }

        CommonFloatingActionButton {
            id: saveButton
            objectName: "saveProfileButton"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 16
            scheme: view.scheme
            iconName: Icons.save
            label: view.tr("save")
            onClicked: view.save()
        }
    }
}
