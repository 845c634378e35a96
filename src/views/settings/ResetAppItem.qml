import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Settings

// The last row of the application settings: after a confirmation it removes everything
// the client stored and ends the client. While that runs the row shows a ring and takes no
// taps, so one reset runs at a time.
ListItem {
    id: resetRow
    property bool busy: false
    // What a confirmed reset runs; a failure comes back through `failed`.
    property var runReset: () => SettingsEffects.resetApp()

    function failed(error) {
        SettingsEffects.toast(error)
        busy = false
    }
    function ask() {
        if (busy)
            return
        BaseNavigator.showDialog(resetRow, confirmDialog, { props: {} }).then(answer => {
            if (answer !== true || busy)
                return
            busy = true
            runReset()
        })
    }

    objectName: "resetAppItem"
    title: "重置数据"
    subtitle: "清除登录状态、节点配置和本地缓存，恢复首次安装状态"
    enabled: !busy
    focusPolicy: Qt.StrongFocus
    leading: Component { Icon { icon: Icons.refresh; color: resetRow.scheme.onSurfaceVariant } }
    trailing: busy ? ringComponent : chevronComponent
    onTapped: ask()

    Connections {
        target: SettingsEffects
        function onResetFailed(error) { resetRow.failed(error) }
    }
    Component { id: chevronComponent; Icon { objectName: "resetChevron"; icon: Icons.chevronRight; color: resetRow.scheme.onSurfaceVariant } }
    Component { id: ringComponent; SettingsSpinner { objectName: "resetRing"; scheme: resetRow.scheme } }
    Component {
        id: confirmDialog
        MessageDialog {
            objectName: "resetDialog"
            title: "重置数据"
            text: "将清除登录状态、节点配置和本地缓存，并退出 App。重新打开后需要重新登录。"
            cancelText: "取消"
            confirmText: "确认重置"
        }
    }
}
