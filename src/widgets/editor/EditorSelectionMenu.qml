import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets

// The editor's selection toolbar: Copy, Paste, Cut and Select all, each only when it
// applies. It stays while the selection lives; once shown, an emptied selection or a
// pressed entry removes it.
T.Popup {
    id: root
    property ColorScheme scheme: Theme.scheme
    required property CodeView view
    // Set by show(); cleared on the first change after it, so the emptiness rule only
    // applies to changes the user makes while the menu is up.
    property bool firstBuild: true
    readonly property bool hasSelection: view.selectedText.length > 0
    readonly property var entries: {
        const list = []
        if (hasSelection)
            list.push({ key: "copy", text: qsTr("Copy") })
        if (!view.readOnly)
            list.push({ key: "paste", text: qsTr("Paste") })
        if (hasSelection && !view.readOnly)
            list.push({ key: "cut", text: qsTr("Cut") })
        if (hasSelection && !view.allSelected)
            list.push({ key: "selectAll", text: qsTr("Select all") })
        return list
    }

    // Above the anchor point when there is room, else below it.
    function showAt(px, py) {
        firstBuild = true
        if (entries.length === 0) {
            close()
            return
        }
        const parentHeight = parent ? parent.height : 0
        x = Math.max(0, Math.min(px, (parent ? parent.width : 0) - implicitWidth))
        y = py - implicitHeight - 8 >= 0 ? py - implicitHeight - 8 : Math.min(py + view.lineHeight, parentHeight - implicitHeight)
        open()
        firstBuild = false
    }
    function run(key) {
        if (key === "copy")
            view.copy()
        else if (key === "paste")
            view.paste()
        else if (key === "cut")
            view.cut()
        else if (key === "selectAll")
            view.selectAll()
        close()
    }

    Connections {
        target: root.view
        function onSelectionChanged() {
            if (root.visible && !root.firstBuild && !root.hasSelection)
                root.close()
        }
    }
    onEntriesChanged: if (visible && entries.length === 0) close()

    padding: 0
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    implicitWidth: row.implicitWidth
    implicitHeight: 44
    background: Rectangle {
        radius: 8
        color: root.scheme.surfaceContainer
        border.color: root.scheme.outlineVariant
        border.width: 1
    }
    contentItem: Row {
        id: row
        Repeater {
            model: root.entries
            T.AbstractButton {
                id: entry
                required property var modelData
                required property int index
                objectName: "selectionMenu_" + modelData.key
                implicitHeight: 44
                // The toolbar's padding: wider at the outer ends.
                leftPadding: index === 0 ? 14 : 9
                rightPadding: index === root.entries.length - 1 ? 14 : 9
                implicitWidth: label.implicitWidth + leftPadding + rightPadding
                background: StateLayer {
                    stateColor: root.scheme.onSurface
                    hovered: entry.hovered
                    pressed: entry.pressed
                    focused: entry.visualFocus
                }
                contentItem: M3Text {
                    id: label
                    textStyle: "labelLarge"
                    text: entry.modelData.text
                    color: root.scheme.onSurface
                }
                onClicked: root.run(modelData.key)
            }
        }
    }
}
