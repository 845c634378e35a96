import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets
import Quorvel.State as QS
import Quorvel.Views.Overrides

// The member editor of the group in the sheet: the members of `field`
// ("proxies" or "use") in their order, the include-all switch, and the way to
// the names that may still be added. Every change goes to the sheet's copy.
AdaptiveSheetScaffold {
    id: page
    objectName: "groupMembersEditor"
    required property GroupSheet session
    required property NestedPagedSheet sheet
    property string field: "proxies"
    readonly property bool providers: field === "use"
    readonly property var members: session.group[field] ?? []
    readonly property string includeField: providers ? "includeAllProviders" : "includeAllProxies"

    title: (DialogTexts.revision, DialogTexts.tr("editProxy"))
    impliesAppBarDismissal: true
    scrollTarget: list

    // Held so the subtitles and validity follow the profile's configuration.
    QS.ProviderWatch { id: date; provider: "customOverwriteDateProvider"; arg: page.session.profileId }
    QS.ProviderWatch { provider: "clashConfigProvider"; arg: page.session.profileId }
    readonly property var known: page.providers ? (date.value ? date.value.proxyProviders : [])
                                                : (date.value ? date.value.ruleTargets : [])

    // Names marked for removal: their rows slide out first, and the marks are
    // applied to the copy together 450 ms after the last tap or the last row's
    // end of animation. Marks not applied when the page goes are dropped.
    property var removing: []
    function handleRemove(name) {
        if (removing.indexOf(name) >= 0)
            return
        removing = removing.concat([name])
        applyRemoval.restart()
    }
    Timer {
        id: applyRemoval
        interval: 450
        onTriggered: {
            if (page.removing.length === 0)
                return
            page.session.removeMembers(page.field, page.removing)
            page.removing = []
        }
    }
    // The row under a point in the window's coordinates, or -1.
    function memberAt(p) {
        const q = column.mapFromItem(null, p.x, p.y)
        for (let i = 0; i < memberRows.count; ++i) {
            const row = memberRows.itemAt(i)
            if (row && q.y >= row.y && q.y < row.y + row.height)
                return i
        }
        return -1
    }
    property int dragFrom: -1
    property int dropAt: -1

    Component { id: tipDialog; MessageDialog {} }
    Component { id: addPage; GroupMembersAddPage { session: page.session; field: page.field } }

    Flickable {
        id: list
        anchors.fill: parent
        contentHeight: column.implicitHeight + 20
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: column
            x: 16
            width: list.width - 32
            spacing: 0

            DecorationListItem {
                objectName: "includeAllRow"
                Layout.fillWidth: true
                Layout.topMargin: 8
                position: "single"
                scheme: page.scheme
                title: (DialogTexts.revision, DialogTexts.tr(page.providers ? "includeAllProxyProviders"
                                                                            : "includeAllProxies"))
                onClicked: page.session.toggle(page.includeField)
                trailingItem: Component {
                    Row {
                        spacing: 4
                        CommonIconButton {
                            compact: true
                            scheme: page.scheme
                            iconName: Icons.info
                            onClicked: BaseNavigator.showDialog(page, tipDialog, { props: {
                                title: (DialogTexts.revision, DialogTexts.tr("tip")),
                                text: (DialogTexts.revision, DialogTexts.tr(page.providers
                                    ? "includeAllProxyProvidersTip" : "includeAllProxiesTip")),
                                cancelable: false } })
                        }
                        CommonSwitch {
                            objectName: "includeAllSwitch"
                            scheme: page.scheme
                            checked: page.session.group[page.includeField] === true
                            onToggled: page.session.toggle(page.includeField)
                        }
                    }
                }
            }
            ListHeader {
                Layout.fillWidth: true
                scheme: page.scheme
                title: (DialogTexts.revision, DialogTexts.tr(page.providers ? "proxyProviders" : "proxies"))
                FilledTonalButton {
                    objectName: "addMembersButton"
                    compact: true
                    scheme: page.scheme
                    text: (DialogTexts.revision, DialogTexts.tr("add"))
                    onClicked: page.sheet.push(addPage, {})
                }
            }
            NullStatus {
                objectName: "membersEmpty"
                visible: page.members.length === 0
                Layout.fillWidth: true
                Layout.preferredHeight: 240
                scheme: page.scheme
                label: (DialogTexts.revision, DialogTexts.tr(page.providers ? "proxyProvidersEmpty" : "proxiesEmpty"))
            }
            Repeater {
                id: memberRows
                model: page.members
                ExternalDismissible {
                    id: memberSlot
                    required property string modelData
                    required property int index
                    objectName: "memberSlot_" + modelData
                    Layout.fillWidth: true
                    dismiss: page.removing.indexOf(modelData) >= 0
                    onDismissed: applyRemoval.restart()
                    opacity: page.dragFrom === index ? 0.5 : 1

                    DecorationListItem {
                        id: memberRow
                        readonly property string name: memberSlot.modelData
                        readonly property bool valid: page.known.indexOf(name) >= 0
                        objectName: "member_" + name
                        width: memberSlot.width
                        scheme: page.scheme
                        position: CustomModeRules.visualPosition(page.members, memberSlot.index, page.removing)
                        isInvalid: !valid
                        title: name
                        subtitle: page.providers ? "" : page.session.memberSubtitle(name)
                        activeFocusOnTab: true
                        // Ctrl+Up and Ctrl+Down move the focused row, as a drag by one row would.
                        Keys.onPressed: event => {
                            if (!(event.modifiers & Qt.ControlModifier))
                                return
                            const i = memberSlot.index
                            const to = event.key === Qt.Key_Up ? i - 1 : event.key === Qt.Key_Down ? i + 1 : -1
                            const move = OverrideRules.dropMove(i, to, page.members.length)
                            if (move.length === 2) {
                                page.session.moveMember(page.field, move[0], move[1])
                                event.accepted = true
                            }
                        }
                        leading: Component {
                            FilledTonalButton {
                                objectName: "removeMember"
                                compact: true
                                scheme: page.scheme
                                contentItem: Icon { icon: Icons.remove; size: 20 }
                                onClicked: page.handleRemove(memberRow.name)
                            }
                        }
                        trailingItem: Component {
                            Row {
                                CommonIconButton {
                                    visible: !memberRow.valid
                                    anchors.verticalCenter: parent.verticalCenter
                                    compact: true
                                    scheme: page.scheme
                                    iconName: Icons.info
                                    iconColor: page.scheme.error
                                    onClicked: BaseNavigator.showDialog(page, tipDialog, { props: {
                                        title: (DialogTexts.revision, DialogTexts.tr("tip")),
                                        text: (DialogTexts.revision, DialogTexts.format(page.providers
                                            ? "invalidProxyProvider" : "invalidProxy", memberRow.name)) } })
                                }
                                ReorderHandle {
                                    objectName: "memberHandle_" + memberRow.name
                                    index: memberSlot.index
                                    count: page.members.length
                                    scheme: page.scheme
                                    rowAt: p => page.memberAt(p)
                                    onDraggingChanged: {
                                        page.dragFrom = dragging ? memberSlot.index : -1
                                        page.dropAt = dragging ? memberSlot.index : -1
                                    }
                                    onDropAtChanged: if (dragging) page.dropAt = dropAt
                                    onMoved: (from, to) => page.session.moveMember(page.field, from, to)
                                }
                            }
                        }
                    }
                    Rectangle {
                        objectName: "dropMark"
                        visible: page.dragFrom >= 0 && page.dropAt === memberSlot.index
                                 && page.dragFrom !== memberSlot.index
                        width: parent.width
                        height: 2
                        y: page.dropAt > page.dragFrom ? parent.height - 2 : 0
                        color: page.scheme.primary
                        z: 2
                    }
                }
            }
        }
    }
}
