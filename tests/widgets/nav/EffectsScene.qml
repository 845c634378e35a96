import QtQuick
import Quorvel.Widgets

// Pixel scene for the kit's effects as screens show them: a sharp white/black band (what
// the blurs must soften), a settings section (its card casts a shadow in the light scheme),
// an open popup menu card (glow, rounded clip), and entry points for a blurred side sheet,
// a blurred dialog and a bottom sheet holding a settings section.
Item {
    id: root
    property bool dark: false
    property real textScale: 1.0
    property bool mobile: false
    width: 1280
    height: 900

    Binding { target: Theme.scheme; property: "dark"; value: root.dark }
    Binding { target: Theme; property: "textScale"; value: root.textScale }
    Binding { target: BaseNavigator; property: "mobileView"; value: root.mobile }

    Rectangle { anchors.fill: parent; color: Theme.scheme.surface }
    Rectangle { x: 0; y: 0; width: 300; height: 120; color: "white" }
    Rectangle { x: 300; y: 0; width: root.width - 300; height: 120; color: "black" }
    Column {
        y: 140
        width: Math.min(root.width, 520)
        SettingsSection {
            objectName: "section"
            width: parent.width
            title: "General"
            ListItem { width: parent.width; title: "Language"; subtitle: "System" }
            ListItem { width: parent.width; kind: "switch"; title: "Auto launch"; checked: true }
        }
    }
    CommonPopupMenu {
        objectName: "menu"
        x: root.mobile ? 150 : 700
        y: root.mobile ? 420 : 180
        items: [{ label: "Sort by delay", onPressed: function() {}, icon: Icons.sort },
                { label: "Refresh", onPressed: function() {}, icon: Icons.refresh },
                { label: "Delete", onPressed: function() {}, icon: Icons.remove, danger: true },
                { label: "Disabled entry" }]
    }

    Component {
        id: sheetContent
        AdaptiveSheetScaffold {
            title: "Switch card"
            // Shaped as the dashboard's switch-card sheet: a section that is always shown
            // (made while the sheet is hidden, its own rule would keep it hidden).
            Flickable {
                anchors.fill: parent
                implicitHeight: contentHeight
                contentHeight: section.implicitHeight + 16
                clip: true
                SettingsSection {
                    id: section
                    y: 8
                    width: parent.width
                    visible: true
                    ListItem { width: parent.width; title: "Traffic"; subtitle: "shown" }
                    ListItem { width: parent.width; kind: "switch"; title: "Network speed"; checked: true }
                }
            }
        }
    }
    Component {
        id: dialogContent
        CommonDialog {
            title: "Delete profile"
            content: Text { text: "The profile and its overrides are removed."; color: Theme.scheme.onSurface }
        }
    }
    function openSheet() { return BaseNavigator.showExtend(root, sheetContent, { blur: true }) }
    function openBottomSheet() { return BaseNavigator.showSheet(root, sheetContent) }
    function openDialog() { return BaseNavigator.showDialog(root, dialogContent, { blur: true }) }
    function closeAll() {
        while (BackDispatcher.count > 0 && BackDispatcher.dispatch()) {}
    }
}
