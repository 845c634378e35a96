import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets
import Quorvel.State as QS
import Quorvel.Views.Overrides

// The override screen's content in custom mode: how many custom groups and
// rules the profile has, the ways to their editors, and, while the profile has
// none of one kind but its configuration has, the offer to copy them over.
Item {
    id: modeContent
    objectName: "customModeContent"
    required property string profileId
    property ColorScheme scheme: Theme.scheme

    signal openProxyGroups()
    signal openRules()

    QS.ProviderWatch { id: groupCount; provider: "proxyGroupsCountProvider"; arg: modeContent.profileId }
    QS.ProviderWatch { id: ruleCount; provider: "customRulesCountProvider"; arg: modeContent.profileId }
    QS.ProviderWatch { id: config; provider: "clashConfigProvider"; arg: modeContent.profileId }
    // Held only so the editors open with their data at hand.
    QS.ProviderWatch { provider: "proxyGroupsProvider"; arg: modeContent.profileId }
    QS.ProviderWatch { provider: "profileCustomRulesProvider"; arg: modeContent.profileId }
    QS.ProviderWatch { provider: "customOverwriteDateProvider"; arg: modeContent.profileId }

    // Not loaded yet: -1, which keeps the banner hidden.
    readonly property int groups: typeof groupCount.value === "number" ? groupCount.value : -1
    readonly property int rules: typeof ruleCount.value === "number" ? ruleCount.value : -1
    readonly property bool configHasGroups: !!config.value && (config.value.proxyGroups ?? []).length > 0
    readonly property bool configHasRules: !!config.value && (config.value.rules ?? []).length > 0
    readonly property bool quickFillShown: CustomModeRules.quickFillShown(groups, rules, configHasGroups,
                                                                          configHasRules)

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        InfoHeader {
            Layout.fillWidth: true
            scheme: modeContent.scheme
            info: ({ label: (DialogTexts.revision, DialogTexts.tr("custom")) })
        }
        MoreActionButton {
            objectName: "proxyGroupRow"
            Layout.fillWidth: true
            scheme: modeContent.scheme
            label: (DialogTexts.revision, DialogTexts.tr("proxyGroup"))
            trailing: groupBadge
            onClicked: modeContent.openProxyGroups()
            activeFocusOnTab: true
            Keys.onReturnPressed: modeContent.openProxyGroups()
        }
        MoreActionButton {
            objectName: "ruleRow"
            Layout.fillWidth: true
            scheme: modeContent.scheme
            label: (DialogTexts.revision, DialogTexts.tr("rule"))
            trailing: ruleBadge
            onClicked: modeContent.openRules()
            activeFocusOnTab: true
            Keys.onReturnPressed: modeContent.openRules()
        }
        Item { Layout.fillHeight: true; Layout.fillWidth: true }

        RowLayout {
            objectName: "quickFillBanner"
            visible: modeContent.quickFillShown
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 16
            M3Text {
                Layout.fillWidth: true
                scheme: modeContent.scheme
                textStyle: "bodyMedium"
                wrapMode: Text.Wrap
                color: modeContent.scheme.onSurface
                text: (DialogTexts.revision, DialogTexts.tr("configDataDetected"))
            }
            FilledTonalButton {
                objectName: "quickFillButton"
                scheme: modeContent.scheme
                text: (DialogTexts.revision, DialogTexts.tr("quickFill"))
                enabled: !quickFill.running
                onClicked: modeContent.handleUseDefault()
            }
        }
    }

    QuickFill { id: quickFill; profileId: modeContent.profileId }
    Component { id: overwriteDialog; MessageDialog {} }

    // Overwrites both kinds of custom data once confirmed; the counts and the
    // banner follow the store.
    function handleUseDefault() {
        return BaseNavigator.showDialog(modeContent, overwriteDialog, { props: {
            title: (DialogTexts.revision, DialogTexts.tr("tip")),
            text: (DialogTexts.revision, DialogTexts.tr("confirmOverwriteTip")) } }).then(answer => {
            if (answer === true)
                quickFill.run()
        })
    }

    // The count in a small filled card; a dash until it has loaded.
    component CountBadge: CommonCard {
        id: badge
        property int count: -1
        type: "filled"
        tappable: false
        scheme: modeContent.scheme
        implicitWidth: Math.max(44, badgeText.implicitWidth + 16)
        implicitHeight: badgeText.implicitHeight + 8
        M3Text {
            id: badgeText
            anchors.centerIn: parent
            scheme: modeContent.scheme
            textStyle: "bodySmall"
            color: modeContent.scheme.onSurface
            text: badge.count < 0 ? "-" : String(badge.count)
        }
    }
    Component { id: groupBadge; CountBadge { objectName: "groupCount"; count: modeContent.groups } }
    Component { id: ruleBadge; CountBadge { objectName: "ruleCount"; count: modeContent.rules } }
}
