import QtQuick
import Quorvel.Widgets

// Pixel scene: a sharp white/black edge at x = 300 across the top band (what the side sheet's
// blur must soften), the navigation gallery below, and the sheet entry points.
Item {
    id: root
    property bool dark: false
    property real textScale: 1.0
    property bool mobile: false
    width: 1000
    height: 900

    Binding { target: Theme.scheme; property: "dark"; value: root.dark }
    Binding { target: Theme; property: "textScale"; value: root.textScale }
    Binding { target: BaseNavigator; property: "mobileView"; value: root.mobile }

    Rectangle { anchors.fill: parent; color: Theme.scheme.surface }
    Rectangle { objectName: "white"; x: 0; y: 0; width: 300; height: 200; color: "white" }
    Rectangle { objectName: "black"; x: 300; y: 0; width: root.width - 300; height: 200; color: "black" }
    Flickable {
        y: 200
        width: root.width
        height: root.height - 200
        contentHeight: gallery.implicitHeight
        NavigationGallery { id: gallery; width: root.width }
    }

    Component {
        id: sheetContent
        AdaptiveSheetScaffold {
            title: "Filters"
            Column {
                width: parent.width
                ListItem { width: parent.width; title: "Sort by delay"; subtitle: "fastest first" }
                ListItem { width: parent.width; kind: "switch"; title: "Hide unavailable"; checked: true }
                ListItem { width: parent.width; title: "Group style" }
            }
        }
    }
    function openSheet(blur) {
        return BaseNavigator.showExtend(root, sheetContent, { blur: blur })
    }
    function openBottomSheet() {
        return BaseNavigator.showSheet(root, sheetContent)
    }
    function closeAll() {
        while (BackDispatcher.count > 0 && BackDispatcher.dispatch()) {}
    }
}
