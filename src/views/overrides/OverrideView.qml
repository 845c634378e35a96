import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets
import Quorvel.Actions
import Quorvel.Views.Overrides

// "Override": how one profile's configuration is changed before it reaches the core. The
// mode cards on top, below them the chosen mode's content. One list scrolls it all, so a
// profile with thousands of added rules builds only the rows in sight. Everything is
// stored as it is changed; leaving the screen applies the current profile again.
CommonScaffold {
    id: page
    required property string profileId
    /// The pages this one opens; tests give stand-ins.
    property Component previewPage: null
    property Component globalRulesPage: Component { EditGlobalAddedRules {} }
    readonly property bool standard: mode.overwriteType === 0

    objectName: "overrideView"
    title: (DialogTexts.revision, DialogTexts.tr("override"))
    isLoading: false
    actions: [
        CommonFilledButton {
            objectName: "previewButton"
            compact: true
            text: (DialogTexts.revision, DialogTexts.tr("preview"))
            onClicked: {
                if (mode.exists && page.previewPage)
                    BaseNavigator.push(page, page.previewPage, { profileId: page.profileId })
            }
        }
    ]
    Component.onDestruction: {
        if (Actions.setupAction)
            Actions.setupAction.autoApplyProfile()
    }

    OverrideState {
        id: mode
        profileId: page.profileId
    }
    AddedRulesModel {
        id: addedRules
        profileId: page.profileId
    }
    CommonPopScope {
        objectName: "selectionPopScope"
        active: page.standard && addedRules.selectedCount > 0
        popGuard: function() {
            addedRules.clearSelection()
            return false
        }
    }

    RuleListView {
        id: list
        objectName: "overrideList"
        anchors.fill: parent
        scheme: page.scheme
        rules: addedRules
        readonly property string profileIdText: page.profileId
        model: page.standard ? addedRules : null
        header: ColumnLayout {
            width: list.width
            spacing: 0
            ModeHeader {
                Layout.fillWidth: true
                scheme: page.scheme
                overrideState: mode
            }
            StandardContent {
                Layout.fillWidth: true
                visible: page.standard
                scheme: page.scheme
                ruleList: list
            }
            Loader {
                objectName: "scriptContent"
                Layout.fillWidth: true
                active: mode.overwriteType === 1
                visible: active
                sourceComponent: Component { ScriptContent { profileId: page.profileId; scheme: page.scheme } }
            }
            Loader {
                // The custom mode's page comes with its own files; without them this stays empty.
                id: customLoader
                objectName: "customContent"
                readonly property bool wanted: mode.overwriteType === 2
                readonly property url customUrl: "qrc:/Quorvel/Views/Overrides/CustomModeContent.qml"
                function refresh() {
                    if (wanted)
                        setSource(customUrl, { profileId: list.profileIdText })
                    else
                        source = ""
                }
                Layout.fillWidth: true
                visible: wanted && status === Loader.Ready
                onWantedChanged: refresh()
                Component.onCompleted: refresh()
            }
        }
        footer: Item {
            width: list.width
            height: page.standard ? more.implicitHeight + 16 : 16
            MoreActionButton {
                id: more
                objectName: "globalRulesEntry"
                visible: page.standard
                width: parent.width
                y: 8
                scheme: page.scheme
                label: (DialogTexts.revision, DialogTexts.tr("controlGlobalAddedRules"))
                onClicked: BaseNavigator.push(page, page.globalRulesPage, { profileId: page.profileId })
            }
        }
    }
}
