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
            // The row being dragged and the row it would land on, -1 when none.
            property int dragFrom: -1
            property int dropAt: -1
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
                opacity: list.dragFrom === index ? 0.5 : 1
                onClicked: view.openSheet(groupId)
                activeFocusOnTab: true
                // The list hands the focus to its current row whenever it lays out changed
                // rows, so the current row is the focused one: else a move gives it away.
                onActiveFocusChanged: if (activeFocus) list.currentIndex = index
                Keys.onReturnPressed: view.openSheet(groupId)
                // Ctrl+Up and Ctrl+Down move the focused row, as a drag by one row would.
                Keys.onPressed: event => {
                    if (!(event.modifiers & Qt.ControlModifier))
                        return
                    const to = event.key === Qt.Key_Up ? index - 1 : event.key === Qt.Key_Down ? index + 1 : -1
                    const move = OverrideRules.dropMove(index, to, groups.count)
                    if (move.length === 2) {
                        groups.reorder(move[0], move[1])
                        event.accepted = true
                    }
                }
                Rectangle {
                    objectName: "dropMark"
                    visible: list.dragFrom >= 0 && list.dropAt === row.index && list.dragFrom !== row.index
                    width: parent.width
                    height: 2
                    y: list.dropAt > list.dragFrom ? parent.height - 2 : 0
                    color: view.scheme.primary
                    z: 2
                }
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
                        // The store keys a moved group between its new neighbours.
                        ReorderHandle {
                            objectName: "groupHandle_" + row.name
                            index: row.index
                            count: groups.count
                            scheme: view.scheme
                            rowAt: p => {
                                const q = list.mapFromItem(null, p.x, p.y)
                                return list.indexAt(q.x + list.contentX, q.y + list.contentY)
                            }
                            onDraggingChanged: {
                                list.dragFrom = dragging ? row.index : -1
                                list.dropAt = dragging ? row.index : -1
                            }
                            onDropAtChanged: if (dragging) list.dropAt = dropAt
                            onMoved: (from, to) => groups.reorder(from, to)
                        }
                    }
                }
            }
        }
    }
}
