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

    // The search and the preview follow the last edit by 600 ms, so typing
    // neither queries nor fetches; both run at once for the starting text.
    function refresh() {
        records.search(field.text)
        preview.src = field.text
    }
    Component.onCompleted: refresh()
    Timer {
        id: settle
        interval: 600
        onTriggered: page.refresh()
    }
    IconRecordList { id: records }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        // The field's row keeps its one height: a nested layout would otherwise fill the
        // height too, and share it with the records below (pushing them out of sight).
        RowLayout {
            id: fieldRow
            objectName: "iconFieldRow"
            readonly property real boxHeight: Theme.typeScale.bodyLarge.line + 28
            Layout.fillWidth: true
            Layout.fillHeight: false
            Layout.preferredHeight: boxHeight
            spacing: 12
            CommonCard {
                objectName: "iconPreview"
                visible: preview.src.length > 0
                Layout.preferredWidth: fieldRow.boxHeight
                Layout.preferredHeight: fieldRow.boxHeight
                type: "filled"
                tappable: false
                scheme: page.scheme
                CommonTargetIcon {
                    id: preview
                    anchors.centerIn: parent
                    width: fieldRow.boxHeight - 12
                    height: fieldRow.boxHeight - 12
                    scheme: page.scheme
                }
            }
            CommonCard {
                id: fieldBox
                objectName: "iconFieldBox"
                Layout.fillWidth: true
                Layout.preferredHeight: fieldRow.boxHeight
                type: "filled"
                scheme: page.scheme
                onClicked: field.forceActiveFocus()
                // Sized, not anchored to the card's body: the body takes its height from
                // what it holds, so a field filling it would grow both without end.
                TextInput {
                    id: field
                    objectName: "iconField"
                    x: 16
                    width: fieldBox.width - 32
                    height: fieldRow.boxHeight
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
        M3Text {
            objectName: "iconRecordsHeader"
            visible: records.urls.length > 0
            Layout.fillWidth: true
            Layout.topMargin: 4
            scheme: page.scheme
            textStyle: "titleMedium"
            color: page.scheme.onSurface
            elide: Text.ElideRight
            text: (DialogTexts.revision, DialogTexts.tr("iconRecords"))
        }
        ListView {
            id: recordList
            objectName: "iconRecordList"
            visible: records.urls.length > 0
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: records.urls
            delegate: DecorationListItem {
                id: recordRow
                required property string modelData
                required property int index
                objectName: "iconRecord_" + index
                width: recordList.width
                scheme: page.scheme
                position: CustomModeRules.itemPosition(index, recordList.count)
                title: modelData
                activeFocusOnTab: true
                // The record's text goes into the field and back to the form.
                function pick() {
                    field.text = recordRow.modelData
                    BaseNavigator.pop(page, recordRow.modelData)
                }
                onClicked: pick()
                Keys.onReturnPressed: pick()
                leading: Component {
                    CommonTargetIcon {
                        width: 28
                        height: 28
                        scheme: page.scheme
                        src: recordRow.modelData
                    }
                }
            }
        }
        NullStatus {
            objectName: "iconRecordsEmpty"
            visible: records.urls.length === 0
            Layout.fillWidth: true
            Layout.fillHeight: true
            scheme: page.scheme
            label: (DialogTexts.revision, DialogTexts.tr("noRecords"))
        }
    }
}
