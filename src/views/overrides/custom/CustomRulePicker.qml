import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets
import Quorvel.Views.Overrides

// One of the rule form's pickers: rows in titled sections, the current value
// marked; a press returns the row's value, back returns nothing. Without any
// row (and without sections to title) the empty state shows.
AdaptiveSheetScaffold {
    id: picker
    objectName: "customRulePicker"
    // [{ title: "" or a header text, rows: [{ value, title, subtitle }] }]
    property var sections: []
    property var current: undefined
    property string emptyText
    readonly property bool empty: sections.length === 0
        || (sections.length === 1 && sections[0].rows.length === 0 && !sections[0].title)

    impliesAppBarDismissal: true
    scrollTarget: list

    NullStatus {
        objectName: "pickerEmpty"
        anchors.fill: parent
        visible: picker.empty
        scheme: picker.scheme
        label: picker.emptyText
    }

    Flickable {
        id: list
        anchors.fill: parent
        visible: !picker.empty
        contentHeight: column.implicitHeight + 36
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: column
            x: 16
            width: list.width - 32
            spacing: 0
            Repeater {
                model: picker.sections
                ColumnLayout {
                    id: section
                    required property var modelData
                    Layout.fillWidth: true
                    spacing: 0
                    InfoHeader {
                        Layout.fillWidth: true
                        visible: !!section.modelData.title
                        scheme: picker.scheme
                        info: ({ label: section.modelData.title || "" })
                    }
                    Repeater {
                        model: section.modelData.rows
                        DecorationListItem {
                            id: choice
                            required property var modelData
                            required property int index
                            readonly property bool marked: modelData.value === picker.current
                            objectName: "choice_" + modelData.title
                            Layout.fillWidth: true
                            scheme: picker.scheme
                            isSelected: marked
                            position: CustomModeRules.itemPosition(index, section.modelData.rows.length)
                            title: modelData.title
                            subtitle: modelData.subtitle || ""
                            activeFocusOnTab: true
                            onClicked: BaseNavigator.pop(picker, modelData.value)
                            Keys.onReturnPressed: BaseNavigator.pop(picker, modelData.value)
                            trailingItem: Component {
                                Icon {
                                    visible: choice.marked
                                    icon: Icons.check
                                    size: 20
                                    color: picker.scheme.primary
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
