import QtQuick
import Quorvel.Widgets
import Quorvel.L10n

// The shown groups as cards, the current one selected; a tap chooses that group. The
// proxies page opens it from the tab bar when the tabs do not fit.
AdaptiveSheetScaffold {
    id: frame
    objectName: "proxyGroupsSheet"
    // The shown groups (a ProxyGroupsModel) and the name of the current one.
    property var groups: null
    property string currentName
    signal chosen(string name)

    title: L10n.tr("proxyGroup")
    scrollTarget: flick

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: flow.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Flow {
            id: flow
            objectName: "groupCards"
            x: 16
            y: 16
            width: flick.width - 32
            spacing: 8
            Repeater {
                model: frame.groups
                delegate: SettingTextCard {
                    required property string name
                    objectName: "groupCard_" + name
                    scheme: frame.scheme
                    label: name
                    isSelected: name === frame.currentName
                    onClicked: frame.chosen(name)
                }
            }
        }
    }
}
