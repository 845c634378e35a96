import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Tools
import Quorvel.State as QS

// The settings hub: the settings screens, the pages the navigation bar does not show
// ("More") and the developer and about screens. The rows follow developer mode, the
// in-app logs and the language at once.
BaseScaffold {
    id: page
    objectName: "settingsHub"
    function tr(key) {
        return (DialogTexts.revision, DialogTexts.tr(key))
    }
    readonly property var rows: ToolsRules.hubRows(appSettings.value?.developerMode === true, moreTools.value)
    function section(name) {
        return rows.filter(r => r.section === name)
    }

    title: tr("settings")
    color: Theme.pageBackground
    scrollTarget: list

    QS.ProviderWatch { id: appSettings; provider: "appSettingProvider" }
    QS.ProviderWatch { id: moreTools; provider: "moreToolsSelectorStateProvider" }

    Flickable {
        id: list
        objectName: "hubList"
        anchors.fill: parent
        contentHeight: content.implicitHeight + 28
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        CommonScrollBar.vertical: CommonScrollBar {}

        Column {
            id: content
            width: list.width

            SettingsSection {
                objectName: "settingsSection"
                // Its rows come from a Repeater after the section is made: always shown.
                visible: true
                width: content.width
                scheme: page.scheme
                title: page.tr("settings")
                isFirst: true
                // Hidden itself so the section counts only the rows it makes.
                Repeater {
                    visible: false
                    model: page.section("settings")
                    HubRow {
                        required property var modelData
                        width: parent ? parent.width : 0
                        entry: modelData
                        settings: appSettings
                    }
                }
            }
            ListHeader {
                objectName: "moreHeader"
                width: content.width
                scheme: page.scheme
                visible: moreRepeater.count > 0
                title: page.tr("more")
            }
            Repeater {
                id: moreRepeater
                model: page.section("more")
                HubRow {
                    id: moreRow
                    required property var modelData
                    width: content.width
                    entry: modelData
                    // A hairline divider that takes no room, between neighbours only.
                    Rectangle {
                        objectName: "divider"
                        visible: moreRow.entry.dividerAfter
                        width: parent.width
                        height: 1
                        y: parent.height - 1
                        // The row's own scheme: the page's id is not yet set when a Repeater makes it.
                        color: moreRow.scheme.outlineVariant
                    }
                }
            }
            SettingsSection {
                objectName: "otherSection"
                // Its rows come from a Repeater after the section is made: always shown.
                visible: true
                width: content.width
                scheme: page.scheme
                title: page.tr("other")
                Repeater {
                    visible: false
                    model: page.section("other")
                    HubRow {
                        required property var modelData
                        width: parent ? parent.width : 0
                        entry: modelData
                    }
                }
            }
        }
    }
}
