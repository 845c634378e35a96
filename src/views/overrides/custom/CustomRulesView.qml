import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets
import Quorvel.State as QS
import Quorvel.Views.Overrides

// The custom rules of one profile in stored order: each rule's line, drawn
// invalid when its target (or sub-rule) is unknown; select several to delete
// them; "Add" and a row's press open the rule sheet. A row is dragged after a
// long press on it (there is no handle) or moved with Ctrl+Up and Ctrl+Down;
// while it is dragged the list does not flick, so it keeps the press, and it
// scrolls by itself near its edges. A moved row keeps the keyboard focus, so
// Ctrl+Down can follow a drop at once.
Item {
    id: view
    objectName: "customRulesView"
    required property string profileId
    property ColorScheme scheme: Theme.scheme
    // This opening's selection, ids as text.
    property var selection: []

    CustomRulesModel { id: rules; profileId: view.profileId }

    function openSheet(ruleId) {
        return BaseNavigator.showSheet(view, sheetComponent, {
            isScrollControlled: true, maxWidth: 1e9, backgroundColor: "transparent",
            props: { ruleId: ruleId } })
    }
    function toggle(id) {
        const at = selection.indexOf(id)
        selection = at >= 0 ? selection.filter(x => x !== id) : selection.concat([id])
    }
    function selectAll() {
        const all = []
        for (let i = 0; i < rules.count; ++i)
            all.push(rules.data(rules.index(i, 0), CustomRulesModel.IdRole))
        selection = all.every(id => selection.indexOf(id) >= 0) ? [] : all
    }
    function deleteSelected() {
        BaseNavigator.showDialog(view, tipDialog, { props: {
            title: (DialogTexts.revision, DialogTexts.tr("tip")),
            text: (DialogTexts.revision, DialogTexts.format("deleteMultipTip", DialogTexts.tr("rule"))) } })
            .then(ok => {
                if (ok !== true)
                    return
                rules.deleteRules(view.selection)
                view.selection = []
            })
    }

    Component { id: sheetComponent; CustomRuleSheet { profileId: view.profileId } }
    Component { id: tipDialog; MessageDialog {} }

    CommonScaffold {
        anchors.fill: parent
        scheme: view.scheme
        title: (DialogTexts.revision, DialogTexts.tr("rule"))
        actions: [
            FilledTonalButton {
                objectName: "deleteRulesButton"
                visible: view.selection.length > 0
                compact: true
                scheme: view.scheme
                contentItem: Icon { icon: Icons.trash; size: 20 }
                onClicked: view.deleteSelected()
            },
            Item { visible: view.selection.length > 0; width: 2; height: 1 },
            CommonFilledButton {
                objectName: "selectAllButton"
                visible: view.selection.length > 0
                compact: true
                scheme: view.scheme
                text: (DialogTexts.revision, DialogTexts.tr("selectAll"))
                onClicked: view.selectAll()
            },
            FilledTonalButton {
                objectName: "addRuleButton"
                visible: view.selection.length === 0
                compact: true
                scheme: view.scheme
                text: (DialogTexts.revision, DialogTexts.tr("add"))
                onClicked: view.openSheet("")
            },
            Item { width: 8; height: 1 }
        ]

        NullStatus {
            objectName: "rulesEmpty"
            anchors.fill: parent
            visible: rules.count === 0
            scheme: view.scheme
            label: (DialogTexts.revision, DialogTexts.tr("ruleEmpty"))
        }

        ListView {
            id: list
            objectName: "rulesList"
            anchors.fill: parent
            visible: rules.count > 0
            model: rules
            clip: true
            header: Item { height: 12; width: 1 }
            footer: Item { height: 24; width: 1 }
            // The override screen's rule row, every row one fixed height.
            readonly property real rowHeight: Theme.measure.bodyLargeHeight + Theme.measure.bodyMediumHeight + 12
            // The row being dragged and the row it would land on, -1 when none.
            property int dragFrom: -1
            property int dragTo: -1
            // -1 or 1 while a dragged row is held near the top or bottom edge.
            property int edge: 0
            interactive: dragFrom < 0

            // The row under a point of the content; rows start at 0 there (the header sits above).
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
                edge = inView < rowHeight ? -1 : (inView > height - rowHeight ? 1 : 0)
            }
            // The store keys the moved rule between its new neighbours.
            function endDrag(drop) {
                const move = drop ? OverrideRules.dropMove(dragFrom, dragTo, rules.count) : []
                dragFrom = -1
                dragTo = -1
                edge = 0
                if (move.length === 2)
                    rules.reorder(move[0], move[1])
            }

            Timer {
                interval: 16
                repeat: true
                running: list.dragFrom >= 0 && list.edge !== 0
                onTriggered: list.contentY = Math.max(list.originY, Math.min(list.contentY + list.edge * 50 * 0.16,
                                                             list.originY + list.contentHeight - list.height))
            }
            delegate: FocusScope {
                id: slot
                required property int index
                required property string ruleId
                required property var rule
                required property string typeName
                required property string payload
                required property string target
                required property bool invalid
                required property int tone
                required property int position
                readonly property bool selected: view.selection.indexOf(ruleId) >= 0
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
                    color: view.scheme.primary
                    z: 2
                }
                RuleItem {
                    id: item
                    x: 16
                    width: parent.width - 32
                    height: parent.height
                    objectName: "ruleRow_" + slot.ruleId
                    // The list hands the focus to its current row whenever it lays out changed
                    // rows, so the current row is the focused one: else a move gives it away.
                    focus: true
                    onActiveFocusChanged: if (activeFocus) list.currentIndex = slot.index
                    scheme: view.scheme
                    ruleId: slot.ruleId
                    rule: slot.rule
                    typeName: slot.typeName
                    payload: slot.payload
                    target: slot.target
                    invalid: slot.invalid
                    tone: slot.tone
                    selected: slot.selected
                    position: slot.position
                    isSelecting: view.selection.length > 0
                    activeFocusOnTab: true
                    onSelectToggled: view.toggle(slot.ruleId)
                    onEditRequested: view.openSheet(slot.ruleId)
                    dragged: list.dragFrom === slot.index
                    onPressAndHold: list.startDrag(slot.index)
                    onPressYChanged: if (dragged) list.moveDrag(item, pressX, pressY)
                    // A button released outside itself reports a cancel, and a dragged row is
                    // released over another row: either way the row lands where it was last.
                    onReleased: if (dragged) { forceActiveFocus(Qt.MouseFocusReason); list.endDrag(true) }
                    onCanceled: if (dragged) { forceActiveFocus(Qt.MouseFocusReason); list.endDrag(true) }
                    Keys.onReturnPressed: view.openSheet(slot.ruleId)
                    // Ctrl+Up and Ctrl+Down move the focused rule by one row.
                    Keys.onPressed: event => {
                        if (!(event.modifiers & Qt.ControlModifier))
                            return
                        const to = event.key === Qt.Key_Up ? slot.index - 1
                                                           : event.key === Qt.Key_Down ? slot.index + 1 : -1
                        const move = OverrideRules.dropMove(slot.index, to, rules.count)
                        if (move.length === 2) {
                            rules.reorder(move[0], move[1])
                            event.accepted = true
                        }
                    }
                }
            }
        }
    }

}
