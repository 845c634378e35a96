import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Overrides

// A reorderable list of added rules (global or one profile's) with its selection: rows of
// a fixed height, each dragged after a long press on it or on its handle (or moved with
// Ctrl+Up and Ctrl+Down), and the add/edit dialog and the delete question, whose answers
// go to the model. While a row is dragged the list does not flick, so it keeps the press.
ListView {
    id: list
    required property AddedRulesModel rules
    property ColorScheme scheme: Theme.scheme
    readonly property real rowHeight: Theme.measure.bodyLargeHeight + Theme.measure.bodyMediumHeight + 12
    readonly property bool selecting: rules.selectedCount > 0
    // The row being dragged and the row it would land on, -1 when none.
    property int dragFrom: -1
    property int dragTo: -1

    function addOrUpdate(rule) {
        BaseNavigator.showDialog(list, ruleDialog, { props: { rule: rule ?? null } }).then(result => {
            if (result && typeof result === "object")
                list.rules.put(result)
        })
    }
    function confirmDelete() {
        BaseNavigator.showDialog(list, deleteDialog, { props: {
            title: (DialogTexts.revision, DialogTexts.tr("tip")),
            text: (DialogTexts.revision, DialogTexts.format("deleteMultipTip", DialogTexts.tr("rule"))) } })
            .then(answer => {
                if (answer === true)
                    list.rules.deleteSelected()
            })
    }
    // The row under a point of the content; rows start at 0 there (a header sits above).
    function rowAt(contentY) {
        const at = indexAt(width / 2, contentY)
        return at >= 0 ? at : Math.max(0, Math.min(count - 1, Math.floor(contentY / rowHeight)))
    }
    function startDrag(row) {
        dragFrom = row
        dragTo = row
    }
    // `from` is the item the press is on, (x, y) the press in its coordinates.
    function moveDrag(from, x, y) {
        if (dragFrom < 0)
            return
        dragTo = rowAt(from.mapToItem(contentItem, x, y).y)
        const inView = from.mapToItem(list, x, y).y
        ghostArea.edge = inView < rowHeight ? -1 : (inView > height - rowHeight ? 1 : 0)
    }
    function endDrag(drop) {
        if (drop && dragFrom >= 0 && dragTo >= 0)
            rules.drop(dragFrom, dragTo)
        dragFrom = -1
        dragTo = -1
        ghostArea.edge = 0
    }

    model: rules
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    reuseItems: true
    cacheBuffer: rowHeight * 4
    keyNavigationEnabled: true
    activeFocusOnTab: true
    interactive: dragFrom < 0

    // Near an edge while a row is dragged, the list scrolls by itself.
    Timer {
        interval: 16
        repeat: true
        running: list.dragFrom >= 0 && (ghostArea.edge !== 0)
        onTriggered: list.contentY = Math.max(list.originY, Math.min(list.contentY + ghostArea.edge * 50 * 0.16,
                                                     list.originY + list.contentHeight - list.height))
    }

    delegate: Item {
        id: slot
        required property int index
        required property string ruleId
        required property var rule
        required property string typeName
        required property string payload
        required property string target
        required property bool invalid
        required property int tone
        required property bool selected
        required property int position
        width: ListView.view.width
        height: list.rowHeight
        opacity: list.dragFrom === index ? 0.4 : 1

        Rectangle {
            objectName: "dropMark"
            visible: list.dragFrom >= 0 && list.dragTo === slot.index && list.dragFrom !== slot.index
            x: 16
            width: parent.width - 32
            height: 2
            y: list.dragTo > list.dragFrom ? parent.height - 1 : -1
            color: list.scheme.primary
            z: 2
        }
        RuleItem {
            id: item
            x: 16
            width: parent.width - 32
            height: parent.height
            scheme: list.scheme
            ruleId: slot.ruleId
            rule: slot.rule
            typeName: slot.typeName
            payload: slot.payload
            target: slot.target
            invalid: slot.invalid
            tone: slot.tone
            selected: slot.selected
            position: slot.position
            isSelecting: list.selecting
            leadingSpace: 40
            dragged: list.dragFrom === slot.index
            onSelectToggled: list.rules.toggle(slot.ruleId)
            onEditRequested: list.addOrUpdate(slot.rule)
            onPressAndHold: list.startDrag(slot.index)
            onPressYChanged: if (dragged) list.moveDrag(item, pressX, pressY)
            // A button released outside itself reports a cancel, and a dragged row is
            // released over another row: either way the row lands where it was last.
            onReleased: if (dragged) list.endDrag(true)
            onCanceled: if (dragged) list.endDrag(true)
            Keys.onPressed: event => {
                if (!(event.modifiers & Qt.ControlModifier))
                    return
                if (event.key === Qt.Key_Up && slot.index > 0) {
                    list.rules.drop(slot.index, slot.index - 1)
                    event.accepted = true
                } else if (event.key === Qt.Key_Down && slot.index < list.count - 1) {
                    list.rules.drop(slot.index, slot.index + 1)
                    event.accepted = true
                }
            }
        }
        Icon {
            objectName: "dragHandle"
            x: 30
            anchors.verticalCenter: parent.verticalCenter
            icon: Icons.dragIndicator
            size: 18
            color: Theme.withAlpha(list.scheme.onSurfaceVariant, 0.6)
            MouseArea {
                id: handle
                anchors.fill: parent
                anchors.margins: -6
                preventStealing: true
                cursorShape: Qt.SizeVerCursor
                pressAndHoldInterval: 300
                onPressAndHold: list.startDrag(slot.index)
                onPositionChanged: mouse => list.moveDrag(handle, mouse.x, mouse.y)
                onReleased: list.endDrag(true)
                onCanceled: list.endDrag(false)
            }
        }
    }

    QtObject {
        id: ghostArea
        property int edge: 0
    }
    Component { id: ruleDialog; AddOrEditRuleDialog {} }
    Component { id: deleteDialog; MessageDialog { objectName: "deleteQuestion" } }
}
