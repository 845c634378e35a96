import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Tools
import Quorvel.State as QS

// "Developer mode": the switch of developer mode itself and the test and maintenance tools.
BaseScaffold {
    id: page
    objectName: "developerView"
    function tr(key) {
        return (DialogTexts.revision, DialogTexts.tr(key))
    }
    title: tr("developerMode")
    color: Theme.pageBackground
    scrollTarget: list

    QS.ProviderWatch { id: appSettings; provider: "appSettingProvider" }

    Flickable {
        id: list
        objectName: "developerList"
        anchors.fill: parent
        contentHeight: content.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        CommonScrollBar.vertical: CommonScrollBar {}

        Column {
            id: content
            x: 16
            y: 16
            width: list.width - 32
            spacing: 16

            CommonCard {
                width: content.width
                height: switchRow.height
                type: "filled"
                radius: 18
                // Only a surface for the row: a card that is not tappable is disabled, and
                // so would be the switch inside it (greyed out, deaf to clicks and keys).
                focusPolicy: Qt.NoFocus
                hoverEnabled: false
                scheme: page.scheme
                ListItem {
                    id: switchRow
                    objectName: "developerModeSwitch"
                    // Its switch takes the focus, as on the theme screen.
                    width: parent.width
                    scheme: page.scheme
                    kind: "switch"
                    title: page.tr("developerMode")
                    checked: appSettings.value?.developerMode === true
                    onSwitched: v => appSettings.patch({ developerMode: v })
                }
            }
            SettingsSection {
                x: -16
                width: content.width + 32
                scheme: page.scheme
                title: page.tr("options")
                // Its rows come from a Repeater after the section is made: always shown.
                visible: true
                Repeater {
                    visible: false
                    model: ToolsRules.developerRows(ToolsEffects.preRelease)
                    // The row runs its own tool: ids of this file are null inside rows a
                    // Repeater makes in a section's default property (compiled bindings).
                    ListItem {
                        id: toolRow
                        required property string modelData
                        objectName: modelData + "Row"
                        focusPolicy: Qt.StrongFocus
                        width: parent ? parent.width : 0
                        title: (DialogTexts.revision, DialogTexts.tr(modelData))
                        function confirm(key) {
                            return BaseNavigator.showDialog(toolRow, "qrc:/Quorvel/Widgets/MessageDialog.qml",
                                                            { props: { text: DialogTexts.tr(key) } })
                        }
                        onTapped: {
                            if (modelData === "messageTest")
                                ToolsEffects.toast(DialogTexts.tr("messageTestTip"))
                            else if (modelData === "logsTest")
                                ToolsEffects.logsTest()
                            else if (modelData === "crashTest")
                                confirm("confirmForceCrashCore").then(ok => { if (ok === true) ToolsEffects.crashCore() })
                            else if (modelData === "clearData")
                                confirm("confirmClearAllData").then(ok => { if (ok === true) ToolsEffects.clearData() })
                            else if (modelData === "pruneCache")
                                ToolsEffects.pruneCache()
                        }
                    }
                }
            }
        }
    }
}
