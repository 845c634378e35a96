import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets
import Quorvel.Views.Overrides

// The script mode: the saved scripts as cards with a radio, the profile's script on (a tap
// on it turns it off again), and the way to the scripts screen.
ColumnLayout {
    id: scriptContent
    required property string profileId
    property ColorScheme scheme: Theme.scheme
    property Component scriptsPage: Component { ScriptsView {} }
    spacing: 8

    ScriptsModel {
        id: scripts
        profileId: scriptContent.profileId
    }

    InfoHeader {
        Layout.fillWidth: true
        scheme: scriptContent.scheme
        info: ({ label: (DialogTexts.revision, DialogTexts.tr("overrideScript")) })
    }
    Repeater {
        model: scripts
        delegate: CommonCard {
            id: card
            required property string scriptId
            required property string label
            required property bool chosen
            objectName: "script_" + label
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            scheme: scriptContent.scheme
            type: "filled"
            Accessible.name: label
            Accessible.checked: chosen
            onClicked: scripts.tap(scriptId)
            padding: 12
            RowLayout {
                width: card.availableWidth
                spacing: 12
                Icon {
                    objectName: "radio"
                    icon: card.chosen ? Icons.radioButtonChecked : Icons.radioButtonUnchecked
                    size: 20
                    color: card.chosen ? scriptContent.scheme.primary : scriptContent.scheme.onSurfaceVariant
                }
                M3Text {
                    Layout.fillWidth: true
                    textStyle: "bodyLarge"
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    text: card.label
                    color: scriptContent.scheme.onSurface
                }
            }
        }
    }
    CommonCard {
        id: toScripts
        objectName: "toScriptsButton"
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.bottomMargin: 16
        scheme: scriptContent.scheme
        padding: 16
        Accessible.name: goText.text
        onClicked: BaseNavigator.push(scriptContent, scriptContent.scriptsPage, {})
        RowLayout {
            width: toScripts.availableWidth
            M3Text {
                id: goText
                Layout.fillWidth: true
                textStyle: "bodyLarge"
                wrapMode: Text.Wrap
                text: (DialogTexts.revision, DialogTexts.tr("goToConfigureScript"))
                color: scriptContent.scheme.onSurface
            }
            Icon { icon: Icons.arrowForward; size: 20 }
        }
    }
}
