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
                model: page.members
                DecorationListItem {
                    id: memberRow
                    required property string modelData
                    required property int index
                    readonly property bool valid: page.known.indexOf(modelData) >= 0
                    objectName: "member_" + modelData
                    Layout.fillWidth: true
                    scheme: page.scheme
                    position: CustomModeRules.itemPosition(index, page.members.length)
                    isInvalid: !valid
                    title: modelData
                    subtitle: page.providers ? "" : page.session.memberSubtitle(modelData)
                    leading: Component {
                        FilledTonalButton {
                            objectName: "removeMember"
                            compact: true
                            scheme: page.scheme
                            contentItem: Icon { icon: Icons.remove; size: 20 }
                            onClicked: page.session.removeMembers(page.field, [memberRow.modelData])
                        }
                    }
                    trailingItem: Component {
                        Row {
                            CommonIconButton {
                                visible: !memberRow.valid
                                compact: true
                                scheme: page.scheme
                                iconName: Icons.info
                                iconColor: page.scheme.error
                                onClicked: BaseNavigator.showDialog(page, tipDialog, { props: {
                                    title: (DialogTexts.revision, DialogTexts.tr("tip")),
                                    text: (DialogTexts.revision, DialogTexts.format(page.providers
                                        ? "invalidProxyProvider" : "invalidProxy", memberRow.modelData)) } })
                            }
                            // Moves the row up by one; the first row moves to the end.
                            CommonIconButton {
                                objectName: "moveMember"
                                compact: true
                                scheme: page.scheme
                                iconName: Icons.dragHandle
                                onClicked: memberRow.index > 0
                                    ? page.session.moveMember(page.field, memberRow.index, memberRow.index - 1)
                                    : page.session.moveMember(page.field, 0, page.members.length)
                            }
                        }
                    }
                }
            }
        }
    }
}
