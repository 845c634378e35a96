import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets
import Quorvel.Views.Overrides

// The custom proxy groups of one profile in stored order: a row per group
// (icon, name, type, a warning when a member is unknown), "Add", and the
// sheet that adds or edits one. Every save, reorder and delete is stored at once.
Item {
    id: view
    objectName: "customProxyGroupsView"
    required property string profileId
    property ColorScheme scheme: Theme.scheme

    CustomGroupsModel { id: groups; profileId: view.profileId }

    function openSheet(groupId) {
        return BaseNavigator.showSheet(view, sheetComponent, {
            isScrollControlled: true, maxWidth: 1e9, backgroundColor: "transparent",
            props: { groupId: groupId } })
    }

    Component {
        id: sheetComponent
        ProxyGroupSheet { profileId: view.profileId }
    }
    Component { id: tipDialog; MessageDialog {} }

    CommonScaffold {
        anchors.fill: parent
        scheme: view.scheme
        title: (DialogTexts.revision, DialogTexts.tr("proxyGroup"))
        actions: [
            CommonFilledButton {
                objectName: "addGroupButton"
                compact: true
                scheme: view.scheme
                text: (DialogTexts.revision, DialogTexts.tr("add"))
                onClicked: view.openSheet("")
            },
            Item { width: 8; height: 1 }
        ]

        NullStatus {
            objectName: "groupsEmpty"
            anchors.fill: parent
            visible: groups.count === 0
            scheme: view.scheme
            label: (DialogTexts.revision, DialogTexts.tr("proxyGroupEmpty"))
        }

        ListView {
            id: list
            objectName: "groupsList"
            anchors.fill: parent
            visible: groups.count > 0
            model: groups
            clip: true
            header: Item { height: 12; width: 1 }
            footer: Item { height: 24; width: 1 }
            delegate: DecorationListItem {
                id: row
                required property string groupId
                required property string name
                required property string typeName
                required property string groupIcon
                required property bool valid
                required property int index
                required property string corners
                x: 16
                width: list.width - 32
                objectName: "groupRow_" + name
                scheme: view.scheme
                position: corners
                title: name
                subtitle: typeName
                isInvalid: !valid
                minVerticalPadding: 8
                onClicked: view.openSheet(groupId)
                activeFocusOnTab: true
                Keys.onReturnPressed: view.openSheet(groupId)
                leading: Component {
                    CommonTargetIcon {
                        width: 32
                        height: 32
                        scheme: view.scheme
                        src: row.groupIcon
                    }
                }
                trailingItem: Component {
                    Row {
                        CommonIconButton {
                            visible: !row.valid
                            compact: true
                            scheme: view.scheme
                            iconName: Icons.info
                            iconColor: view.scheme.error
                            onClicked: BaseNavigator.showDialog(view, tipDialog, { props: {
                                title: (DialogTexts.revision, DialogTexts.tr("tip")),
                                text: (DialogTexts.revision, DialogTexts.tr("proxyGroupDetectedAbnormal")) } })
                        }
                        // Moves the group up by one (the first goes last): the store keys it between its neighbours.
                        CommonIconButton {
                            objectName: "moveGroup"
                            compact: true
                            scheme: view.scheme
                            iconName: Icons.dragHandle
                            onClicked: row.index > 0 ? groups.reorder(row.index, row.index - 1)
                                                     : groups.reorder(0, groups.count)
                        }
                    }
                }
            }
        }
    }
}
