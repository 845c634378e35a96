import QtQuick
import QtQuick.Controls
import Quorvel.Widgets
import Quorvel.Enums
import Quorvel.Views.Dashboard

// The app bar's core status: a spinner while the core starts, else a memory chip that is
// green when connected and red when not; a press offers a restart.
CommonIconButton {
    id: control
    required property int coreStatus
    readonly property bool starting: coreStatus === Enums.CoreStatus.connecting
    objectName: "coreStatusButton"
    iconName: Icons.memory
    iconColor: coreStatus === Enums.CoreStatus.connected ? DashboardRules.coreConnected : DashboardRules.error
    contentItem.visible: !starting
    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    Accessible.name: "内核状态"
    ToolTip.visible: hovered
    ToolTip.text: "内核状态"

    ArcSpinner {
        objectName: "coreSpinner"
        anchors.centerIn: parent
        width: 20
        height: 20
        color: DashboardRules.coreStarting
        visible: control.starting
    }
}
