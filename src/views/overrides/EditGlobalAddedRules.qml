import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Overrides

// "Edit global rules": every global added rule with a switch that turns it off (or on
// again) for this one profile only. The rules themselves are edited elsewhere.
BaseScaffold {
    id: page
    required property string profileId
    objectName: "editGlobalRules"
    title: (DialogTexts.revision, DialogTexts.tr("editGlobalRules"))

    GlobalRuleSwitchesModel {
        id: switches
        profileId: page.profileId
    }

    NullStatus {
        objectName: "emptyGlobalRules"
        anchors.fill: parent
        visible: switches.count === 0
        illustration: "rule"
        label: (DialogTexts.revision, DialogTexts.format("nullTip", DialogTexts.tr("rule")))
    }
    ListView {
        id: list
        objectName: "ruleSwitches"
        anchors.fill: parent
        anchors.topMargin: 8
        visible: switches.count > 0
        clip: true
        model: switches
        boundsBehavior: Flickable.StopAtBounds
        readonly property real rowHeight: Theme.measure.bodyLargeHeight + Theme.measure.bodyMediumHeight + 12
        delegate: RuleStatusItem {
            x: 16
            width: ListView.view.width - 32
            height: list.rowHeight
            scheme: page.scheme
            onChangeRequested: value => switches.setEnabled(ruleId, value)
        }
    }
}
