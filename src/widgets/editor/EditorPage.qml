import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Quorvel.Widgets

// The full-screen text editor: an editable title, save and actions in the app bar, the
// code view with its find panel and selection menu, and a loading cover while the text
// is on its way. The page stores nothing: `saveHandler` and `popHandler` decide about saving and
// leaving. Imported text is only shown; the user saves it (or not) like any edit.
Item {
    id: root
    property ColorScheme scheme: Theme.scheme
    property string title
    /// The initial text; null while it is still being loaded.
    property var content: null
    /// Highlighting keys ("yaml", "javascript", "json"); the first one colours the text.
    property var languages: ["yaml"]
    property bool canImport: false
    property bool canEditTitle: true
    /// function(page, title, text), the save callback; without it the page is read-only.
    /// (A QML property cannot be called "onSave": that name is a signal handler's.)
    property var saveHandler: null
    /// function(page, title, text) -> bool or a Promise of bool; true lets the page close.
    property var popHandler: null
    property bool isMobile: width <= Theme.mobileBreakpoint
    readonly property bool readOnly: saveHandler === null || saveHandler === undefined
    readonly property alias editor: codeView
    readonly property alias titleText: titleField.text
    readonly property alias findPanel: findPanel
    readonly property bool canSave: !readOnly && (codeView.modified || titleField.text !== title)
    property var _shownContent: null
    /// The dialog this page has on screen (import URL or import error), or null.
    property Item openDialog: null
    readonly property var _life: ({ mounted: true })
    /// The leave rule passed and no route holds the page to pop it (the page is the whole
    /// content of its owner's page): the owner closes it.
    signal closeRequested()

    // The leave rule, as the pop scope's guard: without `popHandler` the page closes;
    // otherwise it closes only when the handler answers true and the page still exists.
    function _leaveGuard() {
        const life = root._life
        const leave = () => {
            if (!BaseNavigator.canPop(root))
                root.closeRequested()
            return true
        }
        if (!popHandler)
            return leave()
        return Promise.resolve(popHandler(root, titleField.text, codeView.text)).then(ok => {
            return ok === true && life.mounted ? leave() : false
        })
    }
    // A back from the app bar's button: the same guarded way as every other back.
    function handleBack() {
        popScope.attemptPop()
        return true
    }
    function handleSearch() {
        findPanel.open()
    }
    function save() {
        if (canSave)
            saveHandler(root, titleField.text, codeView.text)
    }
    function importUrl() {
        const answer = BaseNavigator.showDialog(root, urlDialogComponent)
        answer.then(url => {
            if (typeof url === "string" && url.length > 0)
                importer.importUrl(url)
        })
    }
    function _showError(message) {
        BaseNavigator.showDialog(root, errorDialogComponent, { props: { message: message } })
    }
    // Without a path the platform's file dialog asks for one.
    function importFile(path) {
        if (path)
            importer.importFile(path)
        else
            importer.pickFile()
    }

    // A new text from the owner replaces the editor's (after this frame), and is not
    // undoable; the same text again, or null, leaves the editor alone.
    function _takeContent() {
        if (content === null || content === undefined || content === _shownContent)
            return
        _shownContent = content
        codeView.text = content
    }
    onContentChanged: Qt.callLater(_takeContent)
    Component.onCompleted: {
        codeView.text = content ?? ""
        _shownContent = content
    }
    Component.onDestruction: {
        _life.mounted = false
        if (openDialog)
            BaseNavigator.pop(openDialog, undefined)
    }

    Shortcut {
        sequences: [StandardKey.Find]
        onActivated: root.handleSearch()
    }
    Shortcut {
        sequences: [StandardKey.Save]
        enabled: root.canSave
        onActivated: root.save()
    }

    TextImporter {
        id: importer
        // The imported text replaces the editor's as one step: Undo brings the old back.
        onImported: text => codeView.replaceText(text)
        onFailed: message => root._showError(message)
    }

    // Escape (and every other back) closes the find panel first while it is open.
    BackHandler {
        enabled: findPanel.active
        onActivated: findPanel.close()
    }

    CommonPopScope {
        id: popScope
        objectName: "editorPopScope"
        anchors.fill: parent
        popGuard: root._leaveGuard

    CommonScaffold {
        id: scaffold
        anchors.fill: parent
        scheme: root.scheme
        appBar: Component {
            Rectangle {
                color: Theme.pageBackground
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 4
                    anchors.rightMargin: 8
                    spacing: 0
                    CommonIconButton {
                        objectName: "editorBack"
                        iconName: Icons.arrowBack
                        iconColor: root.scheme.onSurface
                        onClicked: root.handleBack()
                    }
                    Item { implicitWidth: 12 }
                    Item {
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        // The title field is created once and placed here.
                        Component.onCompleted: titleField.parent = this
                    }
                    Row {
                        spacing: 4
                        CommonIconButton {
                            objectName: "editorSave"
                            visible: !root.readOnly
                            enabled: root.canSave
                            iconName: Icons.save
                            iconColor: root.scheme.dark ? root.scheme.onSurface : "#2F8AF7"
                            onClicked: root.save()
                        }
                        CommonIconButton {
                            id: moreButton
                            objectName: "editorMore"
                            iconName: Icons.moreVert
                            iconColor: root.scheme.dark ? root.scheme.onSurface : "#2F8AF7"
                            onClicked: actionsMenu.openAt(moreButton)
                        }
                    }
                }
            }
        }

        Item {
            id: body
            anchors.fill: parent
            ColumnLayout {
                anchors.fill: parent
                spacing: 0
                FindPanel {
                    id: findPanel
                    objectName: "findPanel"
                    Layout.fillWidth: true
                    Layout.preferredHeight: implicitHeight
                    scheme: root.scheme
                    view: codeView
                    isMobile: root.isMobile
                    onCloseRequested: close()
                }
                Item {
                    id: editorArea
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    CodeView {
                        id: codeView
                        objectName: "codeView"
                        anchors.fill: parent
                        readOnly: root.readOnly
                        language: root.languages.length > 0 ? root.languages[0] : ""
                        // The body-large size scaled like every size (Theme.textScale named so that the
                        // binding follows it; ap() alone is a call without a change signal).
                        fontPixelSize: Theme.textScale > 0 ? Theme.ap(16) : 16
                        focus: true
                        onContentYChanged: vbar.flash()
                        onContentXChanged: hbar.flash()
                        onContextMenuRequested: (x, y) => selectionMenu.showAt(x, y)
                    }
                    CommonScrollBar {
                        id: vbar
                        objectName: "editorVerticalBar"
                        scheme: root.scheme
                        orientation: Qt.Vertical
                        anchors.right: parent.right
                        anchors.top: parent.top
                        anchors.bottom: hbar.visible ? hbar.top : parent.bottom
                        size: codeView.height / Math.max(1, codeView.contentHeight)
                        function flash() { active = true; vbarHide.restart() }
                        Timer { id: vbarHide; interval: 800; onTriggered: vbar.active = Qt.binding(() => vbar.hovered || vbar.pressed) }
                        Binding on position {
                            when: !vbar.pressed
                            value: codeView.contentY / Math.max(1, codeView.contentHeight)
                        }
                        onPositionChanged: if (pressed) codeView.contentY = position * codeView.contentHeight
                    }
                    CommonScrollBar {
                        id: hbar
                        objectName: "editorHorizontalBar"
                        scheme: root.scheme
                        orientation: Qt.Horizontal
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        size: codeView.width / Math.max(1, codeView.contentWidth)
                        function flash() { active = true; hbarHide.restart() }
                        Timer { id: hbarHide; interval: 800; onTriggered: hbar.active = Qt.binding(() => hbar.hovered || hbar.pressed) }
                        Binding on position {
                            when: !hbar.pressed
                            value: codeView.contentX / Math.max(1, codeView.contentWidth)
                        }
                        onPositionChanged: if (pressed) codeView.contentX = position * codeView.contentWidth
                    }
                    EditorSelectionMenu {
                        id: selectionMenu
                        objectName: "selectionMenu"
                        scheme: root.scheme
                        view: codeView
                    }
                }
            }
            FadeBox {
                anchors.fill: parent
                sourceComponent: root.content === null || root.content === undefined ? loadingCover : null
            }
        }
    }
    }

    TextField {
        id: titleField
        objectName: "editorTitle"
        anchors.fill: parent
        text: root.title
        enabled: root.canEditTitle
        maximumLength: 20
        placeholderText: qsTr("Unnamed")
        font.family: Theme.textFamily
        font.pixelSize: Theme.typeScale.titleLarge.size
        color: root.scheme.onSurface
        placeholderTextColor: root.scheme.onSurfaceVariant
        verticalAlignment: TextInput.AlignVCenter
        leftPadding: 0
        topPadding: 0
        bottomPadding: 0
        background: Item {}
    }

    Component {
        id: loadingCover
        Rectangle {
            objectName: "editorLoadingCover"
            width: body.width
            height: body.height
            color: root.scheme.surface
            CommonCircleLoading {
                anchors.centerIn: parent
                width: 200
                height: 200
                scheme: root.scheme
            }
        }
    }

    // The actions menu: Search, undo, redo and, for editable pages that allow it, the
    // external fetch sub-menu.
    T.Popup {
        id: actionsMenu
        objectName: "actionsMenu"
        property bool inFetch: false
        readonly property var entries: inFetch ? [
            { key: "importUrl", text: qsTr("Import from URL"), icon: "", enabled: true },
            { key: "importFile", text: qsTr("Import from file"), icon: "", enabled: true }
        ] : [
            { key: "search", text: qsTr("Search"), icon: Icons.search, enabled: true },
            { key: "undo", text: qsTr("undo"), icon: Icons.undo, enabled: codeView.canUndo },
            { key: "redo", text: qsTr("redo"), icon: Icons.redo, enabled: codeView.canRedo }
        ].concat(root.canImport && !root.readOnly
                 ? [{ key: "fetch", text: qsTr("External fetch"), icon: Icons.arrowDownward, enabled: true }] : [])
        function openAt(item) {
            inFetch = false
            const p = item.mapToItem(root, item.width, item.height)
            x = Math.max(8, p.x - implicitWidth)
            y = p.y
            open()
        }
        function run(key) {
            if (key === "fetch") {
                inFetch = true
                return
            }
            close()
            if (key === "search")
                root.handleSearch()
            else if (key === "undo")
                codeView.undo()
            else if (key === "redo")
                codeView.redo()
            else if (key === "importUrl")
                root.importUrl()
            else if (key === "importFile")
                root.importFile()
        }
        parent: root
        padding: 0
        topPadding: 8
        bottomPadding: 8
        implicitWidth: 220
        implicitHeight: menuColumn.implicitHeight + topPadding + bottomPadding
        background: Rectangle {
            radius: 12
            color: root.scheme.surfaceContainer
            border.color: root.scheme.outlineVariant
        }
        contentItem: Column {
            id: menuColumn
            Repeater {
                model: actionsMenu.entries
                T.AbstractButton {
                    id: menuEntry
                    required property var modelData
                    objectName: "menu_" + modelData.key
                    width: actionsMenu.width
                    implicitHeight: 48
                    enabled: modelData.enabled
                    background: StateLayer {
                        stateColor: root.scheme.onSurface
                        hovered: menuEntry.hovered
                        pressed: menuEntry.pressed
                        focused: menuEntry.visualFocus
                    }
                    contentItem: RowLayout {
                        spacing: 12
                        opacity: menuEntry.enabled ? 1 : 0.38
                        Item { implicitWidth: 4 }
                        Icon {
                            visible: menuEntry.modelData.icon !== ""
                            icon: menuEntry.modelData.icon
                            size: 20
                            color: root.scheme.onSurfaceVariant
                        }
                        M3Text {
                            Layout.fillWidth: true
                            textStyle: "bodyLarge"
                            text: menuEntry.modelData.text
                            color: root.scheme.onSurface
                        }
                        Icon {
                            visible: menuEntry.modelData.key === "fetch"
                            icon: Icons.chevronRight
                            size: 20
                            color: root.scheme.onSurfaceVariant
                        }
                        Item { implicitWidth: 4 }
                    }
                    onClicked: actionsMenu.run(modelData.key)
                }
            }
        }
    }

    // "Import": one URL, validated as it is typed; Submit closes with it and the page fetches it.
    Component {
        id: urlDialogComponent
        CommonDialog {
            id: urlDialog
            objectName: "urlDialog"
            scheme: root.scheme
            title: qsTr("Import")
            property bool touched: false
            readonly property string problem: touched ? importer.validateUrl(urlField.text) : ""
            function submit() {
                touched = true
                if (importer.validateUrl(urlField.text) === "")
                    BaseNavigator.pop(urlDialog, urlField.text)
            }
            Component.onCompleted: {
                root.openDialog = urlDialog
                urlField.forceActiveFocus()
            }
            Component.onDestruction: if (root.openDialog === urlDialog) root.openDialog = null
            content: ColumnLayout {
                width: parent ? parent.width : implicitWidth
                spacing: 8
                TextField {
                    id: urlField
                    objectName: "urlField"
                    Layout.fillWidth: true
                    placeholderText: qsTr("URL")
                    inputMethodHints: Qt.ImhUrlCharactersOnly
                    font.family: Theme.textFamily
                    font.pixelSize: Theme.typeScale.bodyLarge.size
                    color: urlDialog.scheme.onSurface
                    placeholderTextColor: urlDialog.scheme.onSurfaceVariant
                    leftPadding: 16
                    rightPadding: 16
                    background: Rectangle {
                        radius: 4
                        color: "transparent"
                        border.width: urlField.activeFocus ? 2 : 1
                        border.color: urlDialog.problem !== "" ? urlDialog.scheme.error
                                      : urlField.activeFocus ? urlDialog.scheme.primary : urlDialog.scheme.outline
                    }
                    onTextEdited: urlDialog.touched = true
                    onAccepted: urlDialog.submit()
                }
                M3Text {
                    objectName: "urlProblem"
                    visible: urlDialog.problem !== ""
                    Layout.fillWidth: true
                    scheme: urlDialog.scheme
                    textStyle: "bodySmall"
                    text: urlDialog.problem
                    color: urlDialog.scheme.error
                }
            }
            actions: [
                TextButton { objectName: "urlCancel"; scheme: urlDialog.scheme; label: qsTr("Cancel"); onClicked: BaseNavigator.pop(urlDialog, undefined) },
                TextButton { objectName: "urlSubmit"; scheme: urlDialog.scheme; label: qsTr("Submit"); onClicked: urlDialog.submit() }
            ]
        }
    }

    // A failed import says why; the editor keeps its text.
    Component {
        id: errorDialogComponent
        CommonDialog {
            id: errorDialog
            objectName: "importError"
            scheme: root.scheme
            title: qsTr("Import")
            property string message
            Component.onCompleted: root.openDialog = errorDialog
            Component.onDestruction: if (root.openDialog === errorDialog) root.openDialog = null
            content: M3Text {
                objectName: "importErrorText"
                width: parent ? parent.width : implicitWidth
                scheme: errorDialog.scheme
                textStyle: "bodyMedium"
                wrapMode: Text.Wrap
                elide: Text.ElideNone
                lineHeightMode: Text.ProportionalHeight
                lineHeight: 1.0
                text: errorDialog.message
                color: errorDialog.scheme.onSurfaceVariant
            }
            actions: [
                TextButton { objectName: "importErrorConfirm"; scheme: errorDialog.scheme; label: qsTr("Confirm"); onClicked: BaseNavigator.pop(errorDialog, undefined) }
            ]
        }
    }

    component TextButton: T.AbstractButton {
        id: textButton
        property ColorScheme scheme: root.scheme
        property string label
        implicitHeight: 40
        implicitWidth: buttonText.implicitWidth + 24
        background: StateLayer {
            radius: 20
            exponent: 2
            stateColor: textButton.scheme.primary
            hovered: textButton.hovered
            pressed: textButton.pressed
            focused: textButton.visualFocus
        }
        FocusRing {
            scheme: textButton.scheme
            shapeRadius: 20
            shown: textButton.visualFocus
        }
        contentItem: M3Text {
            id: buttonText
            textStyle: "labelLarge"
            text: textButton.label
            horizontalAlignment: Text.AlignHCenter
            color: textButton.scheme.primary
        }
    }
}
