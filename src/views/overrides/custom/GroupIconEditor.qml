import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets
import Quorvel.Views.Overrides

// The icon of the group in the sheet: a field for the icon text (an image
// address or Base64 data) with a live preview through the shared image cache.
// The back button returns the field's text; leaving any other way returns nothing.
AdaptiveSheetScaffold {
    id: page
    objectName: "groupIconEditor"
    required property GroupSheet session
    property string src: ""

    title: (DialogTexts.revision, DialogTexts.tr("icon"))
    impliesAppBarDismissal: true
    onBack: () => BaseNavigator.pop(page, field.text)

    // The preview follows the last edit by 600 ms, so typing fetches nothing.
    Timer {
        id: settle
        interval: 600
        onTriggered: preview.src = field.text
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: Theme.typeScale.bodyLarge.lineHeight + 28
            spacing: 12
            CommonCard {
                objectName: "iconPreview"
                visible: preview.src.length > 0
                Layout.preferredWidth: parent.height
                Layout.preferredHeight: parent.height
                type: "filled"
                tappable: false
                scheme: page.scheme
                CommonTargetIcon {
                    id: preview
                    anchors.centerIn: parent
                    width: parent.width - 12
                    height: parent.height - 12
                    scheme: page.scheme
                    src: page.src
                }
            }
            CommonCard {
                Layout.fillWidth: true
                Layout.fillHeight: true
                type: "filled"
                scheme: page.scheme
                onClicked: field.forceActiveFocus()
                TextInput {
                    id: field
                    objectName: "iconField"
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    verticalAlignment: TextInput.AlignVCenter
                    clip: true
                    focus: true
                    activeFocusOnTab: true
                    color: page.scheme.onSurface
                    font.pixelSize: Theme.typeScale.bodyLarge.size
                    text: page.src
                    onTextEdited: settle.restart()
                    Keys.onReturnPressed: BaseNavigator.pop(page, field.text)
                    M3Text {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: field.text.length === 0
                        scheme: page.scheme
                        textStyle: "bodyLarge"
                        text: (DialogTexts.revision, DialogTexts.tr("iconUrl"))
                        color: page.scheme.onSurfaceVariant
                    }
                }
            }
        }
        Item { Layout.fillWidth: true; Layout.fillHeight: true }
    }
}
