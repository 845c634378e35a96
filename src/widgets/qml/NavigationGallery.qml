import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets

// The sheet frames, popup menu, dialog frame and open-container row of the kit, drawn in
// place (not as open routes) so that the gallery shows them in every scheme and scale.
ColumnLayout {
    id: root
    property ColorScheme scheme: Theme.scheme
    spacing: 0

    ListHeader { Layout.fillWidth: true; title: "Sheets, dialogs and popups" }
    Flow {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        spacing: 16

        Rectangle {
            objectName: "gallerySideSheet"
            width: 320
            height: 220
            color: root.scheme.surface
            border.color: root.scheme.outlineVariant
            SheetProvider {
                type: "sideSheet"
                anchors.fill: parent
                anchors.margins: 1
                AdaptiveSheetScaffold {
                    anchors.fill: parent
                    title: "Side sheet"
                    ListItem { width: parent.width; title: "Close at the end"; subtitle: "no actions" }
                }
            }
        }
        Rectangle {
            objectName: "gallerySideSheetActions"
            width: 320
            height: 220
            color: root.scheme.surface
            border.color: root.scheme.outlineVariant
            SheetProvider {
                type: "sideSheet"
                anchors.fill: parent
                anchors.margins: 1
                AdaptiveSheetScaffold {
                    anchors.fill: parent
                    title: "With actions"
                    actions: [{ icon: Icons.search, onPressed: function() {} }, { icon: Icons.edit, onPressed: function() {} }]
                    ListItem { width: parent.width; title: "Close leads"; subtitle: "actions trail" }
                }
            }
        }
        Item {
            objectName: "galleryBottomSheet"
            width: 320
            height: 220
            SheetProvider {
                type: "bottomSheet"
                anchors.fill: parent
                AdaptiveSheetScaffold {
                    anchors.fill: parent
                    title: "Bottom sheet"
                    actions: [{ icon: Icons.edit, onPressed: function() {} }]
                    ListItem { width: parent.width; title: "Drag handle above"; subtitle: "tonal buttons" }
                }
            }
        }
        CommonPopupMenu {
            objectName: "galleryPopupMenu"
            items: [
                { label: "Edit", icon: Icons.edit, onPressed: function() {} },
                { label: "Disabled entry" },
                { label: "More", icon: Icons.moreHoriz, subItems: [{ label: "Deep", onPressed: function() {} }] },
                { label: "Delete", danger: true, onPressed: function() {} },
            ]
        }
        CommonDialog {
            objectName: "galleryDialog"
            title: "Delete profile?"
            content: M3Text {
                width: parent ? parent.width : 0
                wrapMode: Text.Wrap
                textStyle: "bodyMedium"
                text: "The profile and its overrides are removed. This cannot be undone."
                color: root.scheme.onSurfaceVariant
            }
            actions: [
                FilledTonalButton { text: "Cancel" },
                FilledTonalButton { text: "Delete" }
            ]
        }
        OpenContainer {
            objectName: "galleryOpenContainer"
            width: 320
            height: 72
            closedComponent: ListItem { title: "Open-container row"; subtitle: "grows into its page" }
            openComponent: Rectangle { color: root.scheme.surface }
        }
    }
    Item { Layout.preferredHeight: 24 }
}
