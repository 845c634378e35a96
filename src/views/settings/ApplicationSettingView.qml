import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Settings

// "Application": the client's own behaviour, one switch per field of the application
// settings, and last the reset of all data. Every row is always shown.
BaseScaffold {
    id: view
    function tr(key) {
        return (DialogTexts.revision, DialogTexts.tr(key))
    }
    // field, title key, subtitle key
    readonly property var switches: [
        ["minimizeOnExit", "minimizeOnExit", "minimizeOnExitDesc"],
        ["autoLaunch", "autoLaunch", "autoLaunchDesc"],
        ["silentLaunch", "silentLaunch", "silentLaunchDesc"],
        ["autoRun", "autoRun", "autoRunDesc"],
        ["isAnimateToPage", "tabAnimation", "tabAnimationDesc"],
        ["openLogs", "logcat", "logcatDesc"],
        ["closeConnections", "autoCloseConnections", "autoCloseConnectionsDesc"],
        ["onlyStatisticsProxy", "onlyStatisticsProxy", "onlyStatisticsProxyDesc"],
        ["autoCheckUpdate", "autoCheckUpdate", "autoCheckUpdateDesc"]
    ]

    objectName: "applicationSettingView"
    title: tr("application")
    color: Theme.pageBackground
    scrollTarget: list

    Flickable {
        id: list
        anchors.fill: parent
        contentHeight: rows.implicitHeight
        clip: true
        CommonScrollBar.vertical: CommonScrollBar {}
        FocusFollower { flickable: list }

        Column {
            id: rows
            width: list.width
            Repeater {
                model: view.switches
                SettingItem {
                    required property var modelData
                    width: rows.width
                    provider: "appSettingProvider"
                    field: modelData[0]
                    kind: "switch"
                    // Straight from the catalogue: the page's id may still be null when a
                    // Repeater makes its rows.
                    title: (DialogTexts.revision, DialogTexts.tr(modelData[1]))
                    subtitle: (DialogTexts.revision, DialogTexts.tr(modelData[2]))
                }
            }
            ResetAppItem { width: rows.width; scheme: view.scheme }
        }
    }
}
