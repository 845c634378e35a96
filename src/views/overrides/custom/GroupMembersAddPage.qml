import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets
import Quorvel.State as QS
import Quorvel.Views.Overrides

// The names that may still join the group: built-in targets, the profile's
// custom groups and the configuration's proxies (or, for "use", its proxy
// providers). A pick is appended to the copy at once and leaves the list.
AdaptiveSheetScaffold {
    id: page
    objectName: "groupMembersAddPage"
    required property GroupSheet session
    property string field: "proxies"
    readonly property bool providers: field === "use"

    title: (DialogTexts.revision, DialogTexts.tr(providers ? "addProxyProviders" : "addProxies"))
    impliesAppBarDismissal: true
    scrollTarget: list

    QS.ProviderWatch { id: date; provider: "customOverwriteDateProvider"; arg: page.session.profileId }
    QS.ProviderWatch { id: config; provider: "clashConfigProvider"; arg: page.session.profileId }

    // Recomputed whenever the copy or the profile's choices change.
    readonly property var candidates: (date.value, config.value, page.session.group,
        page.providers ? page.session.providerCandidates().map(n => ({ section: "providers", name: n, subtitle: "" }))
                       : page.session.proxyCandidates())
    readonly property bool noData: page.providers ? candidates.length === 0
                                                  : candidates.every(c => c.section === "targets")
    readonly property var sections: page.providers
        ? [["providers", "proxyProviders"]]
        : [["targets", "basicStrategy"], ["groups", "proxyGroup"], ["proxies", "proxies"]]

    NullStatus {
        objectName: "addNoData"
        anchors.fill: parent
        visible: page.noData
        scheme: page.scheme
        label: (DialogTexts.revision, DialogTexts.tr("noData"))
    }

    Flickable {
        id: list
        anchors.fill: parent
        visible: !page.noData
        contentHeight: column.implicitHeight + 20
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: column
            x: 16
            width: list.width - 32
            spacing: 0
            Repeater {
                model: page.sections
                ColumnLayout {
                    id: section
                    required property var modelData
                    readonly property var rows: page.candidates.filter(c => c.section === modelData[0])
                    Layout.fillWidth: true
                    visible: rows.length > 0
                    spacing: 0
                    ListHeader {
                        Layout.fillWidth: true
                        scheme: page.scheme
                        title: (DialogTexts.revision, DialogTexts.tr(section.modelData[1]))
                    }
                    Repeater {
                        model: section.rows
                        DecorationListItem {
                            id: candidate
                            required property var modelData
                            required property int index
                            objectName: "candidate_" + modelData.name
                            Layout.fillWidth: true
                            scheme: page.scheme
                            position: CustomModeRules.itemPosition(index, section.rows.length)
                            title: modelData.name
                            subtitle: modelData.subtitle
                            trailingItem: Component {
                                FilledTonalButton {
                                    objectName: "pickCandidate"
                                    compact: true
                                    scheme: page.scheme
                                    contentItem: Icon { icon: Icons.add; size: 20 }
                                    onClicked: page.session.appendMembers(page.field, [candidate.modelData.name])
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
