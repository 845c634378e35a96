import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Tools
import Quorvel.State as QS

// "Hotkey Management": one row per action with its binding; a tap opens the recorder,
// whose Confirm stores a complete combination that no entry holds yet.
BaseScaffold {
    id: page
    objectName: "hotKeyView"
    function tr(key) {
        return (DialogTexts.revision, DialogTexts.tr(key))
    }

    title: tr("hotkeyManagement")
    color: Theme.pageBackground
    scrollTarget: list



    Flickable {
        id: list
        objectName: "hotKeyList"
        anchors.fill: parent
        contentHeight: rows.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        CommonScrollBar.vertical: CommonScrollBar {}

        Column {
            id: rows
            width: list.width
            Repeater {
                model: ToolsRules.hotActions
                ListItem {
                    id: row
                    required property int modelData
                    readonly property string subtitleText: ToolsRules.hotKeySubtitle(watch.value)
                    objectName: "hotKey" + modelData + "Row"
                    focusPolicy: Qt.StrongFocus
                    width: rows.width
                    title: (DialogTexts.revision, DialogTexts.tr(ToolsRules.actionTitleKey(modelData)))
                    subtitle: subtitleText.length > 0 ? subtitleText : (DialogTexts.revision, DialogTexts.tr("noHotKey"))
                    subtitleColor: scheme.primary
                    QS.ProviderWatch { id: watch; provider: "getHotKeyActionProvider"; arg: row.modelData }
                    QS.ProviderWatch { id: allKeys; provider: "hotKeyActionsProvider" }
                    // The row applies its own recorder's result: the page's ids are null in
                    // what a Repeater's delegate runs later (the callback failed silently).
                    function tip(key) {
                        return BaseNavigator.showDialog(row, "qrc:/Quorvel/Widgets/MessageDialog.qml",
                                                        { props: { text: DialogTexts.tr(key), cancelable: false } })
                    }
                    // What the recorder closed with: Remove clears the binding, Confirm stores or explains.
                    function apply(result) {
                        if (!result)
                            return
                        const stored = allKeys.value ?? []
                        if (result.remove === true) {
                            allKeys.assign(ToolsRules.updateOrAdd(stored, ToolsRules.emptyEntry(row.modelData)))
                            return
                        }
                        const verdict = ToolsRules.confirmVerdict(result.confirm, stored)
                        if (verdict === 1)
                            tip("inputCorrectHotkey")
                        else if (verdict === 2)
                            tip("hotkeyConflict")
                        else
                            allKeys.assign(ToolsRules.updateOrAdd(stored, result.confirm))
                    }
                    onTapped: {
                        const entry = watch.value ?? ToolsRules.emptyEntry(row.modelData)
                        BaseNavigator.showDialog(row, "qrc:/Quorvel/Views/Tools/HotKeyRecorder.qml", { props: { entry: entry } })
                            .then(result => row.apply(result))
                    }
                }
            }
        }
    }
}
