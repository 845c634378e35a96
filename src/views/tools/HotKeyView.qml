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

    QS.ProviderWatch { id: hotKeys; provider: "hotKeyActionsProvider" }

    function tip(context, key) {
        return BaseNavigator.showDialog(context, "qrc:/Quorvel/Widgets/MessageDialog.qml",
                                        { props: { text: tr(key), cancelable: false } })
    }
    // What the recorder closed with: Remove clears the binding, Confirm stores or explains.
    function apply(context, action, result) {
        if (!result)
            return
        if (result.remove === true) {
            hotKeys.assign(ToolsRules.updateOrAdd(hotKeys.value ?? [], ToolsRules.emptyEntry(action)))
            return
        }
        const verdict = ToolsRules.confirmVerdict(result.confirm, hotKeys.value ?? [])
        if (verdict === 1)
            tip(context, "inputCorrectHotkey")
        else if (verdict === 2)
            tip(context, "hotkeyConflict")
        else
            hotKeys.assign(ToolsRules.updateOrAdd(hotKeys.value ?? [], result.confirm))
    }

    Component { id: recorderComponent; HotKeyRecorder {} }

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
                    width: rows.width
                    title: (DialogTexts.revision, DialogTexts.tr(ToolsRules.actionTitleKey(modelData)))
                    subtitle: subtitleText.length > 0 ? subtitleText : (DialogTexts.revision, DialogTexts.tr("noHotKey"))
                    subtitleColor: scheme.primary
                    QS.ProviderWatch { id: watch; provider: "getHotKeyActionProvider"; arg: row.modelData }
                    onTapped: {
                        const entry = watch.value ?? ToolsRules.emptyEntry(row.modelData)
                        BaseNavigator.showDialog(row, recorderComponent, { props: { entry: entry } })
                            .then(result => page.apply(row, row.modelData, result))
                    }
                }
            }
        }
    }
}
