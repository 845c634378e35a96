import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Profiles

// The profiles in a list the user reorders, by dragging a row's handle or with
// Ctrl+Up / Ctrl+Down on the focused row. It works on its own copy of the list
// as it was on opening; the check saves that order, any other close drops it.
AdaptiveSheetScaffold {
    id: sheet
    objectName: "reorderSheet"
    /// [{ id, label }] in stored order, as the page had them when it opened the sheet.
    property var profiles: []
    /// function(ids): stores the new order.
    property var onSave: null

    title: (DialogTexts.revision, DialogTexts.tr("profilesSort"))
    sheetTransparentToolBar: true
    scrollTarget: list
    actions: [{ icon: Icons.check, onPressed: () => sheet.save() }]

    function ids() {
        const out = []
        for (let i = 0; i < rows.count; ++i)
            out.push(rows.get(i).profileId)
        return out
    }
    // The sheet closes first; the order is stored after.
    function save() {
        const order = ids()
        const store = sheet.onSave
        BaseNavigator.safeNestedPop(sheet, undefined)
        if (typeof store === "function")
            store(order)
    }
    function moveRow(from, to) {
        if (from < 0 || to < 0 || from >= rows.count || to >= rows.count || from === to)
            return
        rows.move(from, to, 1)
    }

    ListModel { id: rows }
    // The sheet routes hand `profiles` over after the sheet is made (after its
    // onCompleted), so the copy is taken when the list arrives; only the first counts.
    property bool copied: false
    function takeCopy() {
        if (copied || !sheet.profiles || sheet.profiles.length === 0)
            return
        copied = true
        for (const p of sheet.profiles)
            rows.append({ profileId: String(p.id), label: String(p.label) })
    }
    onProfilesChanged: takeCopy()
    Component.onCompleted: takeCopy()

    ListView {
        id: list
        objectName: "reorderList"
        anchors.fill: parent
        implicitHeight: contentHeight + topMargin + bottomMargin
        clip: true
        model: rows
        interactive: !dragArea.dragging
        topMargin: sheet.isBottomSheet ? 68 : 10
        bottomMargin: 32
        leftMargin: 16
        rightMargin: 16
        keyNavigationEnabled: true
        activeFocusOnTab: true
        focus: true
        moveDisplaced: Transition { NumberAnimation { properties: "y"; duration: 150 } }
        // Enter saves like the check.
        Keys.onReturnPressed: sheet.save()
        Keys.onEnterPressed: sheet.save()

        delegate: DecorationListItem {
            id: row
            required property int index
            required property string profileId
            required property string label
            objectName: "reorderRow_" + profileId
            width: list.width - list.leftMargin - list.rightMargin
            scheme: sheet.scheme
            title: label
            position: rows.count === 1 ? "single" : index === 0 ? "start" : index === rows.count - 1 ? "end" : "middle"
            dragged: dragArea.dragging && dragArea.draggedIndex === index
            focus: ListView.isCurrentItem
            Keys.onPressed: event => {
                if (!(event.modifiers & Qt.ControlModifier))
                    return
                const to = event.key === Qt.Key_Up ? index - 1 : event.key === Qt.Key_Down ? index + 1 : -1
                if (to < 0 || to >= rows.count)
                    return
                sheet.moveRow(index, to)
                list.currentIndex = to
                event.accepted = true
            }
            trailingItem: Component {
                Icon {
                    objectName: "dragHandle"
                    icon: Icons.dragHandle
                    size: 24
                    color: sheet.scheme.onSurfaceVariant
                }
            }
        }
    }

    // Dragging starts on a handle after a short press and moves the row under the pointer.
    MouseArea {
        id: dragArea
        objectName: "reorderDragArea"
        anchors.fill: list
        property bool dragging: false
        property int draggedIndex: -1
        pressAndHoldInterval: 150
        // Only the handles (the rightmost 56 px of a row) start a drag; taps elsewhere pass.
        onPressed: mouse => {
            const rightEdge = list.width - list.rightMargin
            mouse.accepted = mouse.x >= rightEdge - 56 && mouse.x <= rightEdge
                             && list.indexAt(mouse.x + list.contentX, mouse.y + list.contentY) >= 0
        }
        onPressAndHold: mouse => {
            draggedIndex = list.indexAt(mouse.x + list.contentX, mouse.y + list.contentY)
            dragging = draggedIndex >= 0
        }
        onPositionChanged: mouse => {
            if (!dragging)
                return
            const target = list.indexAt(list.width / 2 + list.contentX, mouse.y + list.contentY)
            if (target >= 0 && target !== draggedIndex) {
                sheet.moveRow(draggedIndex, target)
                draggedIndex = target
            }
        }
        onReleased: { dragging = false; draggedIndex = -1 }
        onCanceled: { dragging = false; draggedIndex = -1 }
    }
}
