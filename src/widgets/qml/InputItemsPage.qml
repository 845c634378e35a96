import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets

// The editor page of a list of texts or (mapMode) a text-to-text map: add, edit, reorder by
// a long press and drag, select (select all) and delete, and reset to the items of the
// opening. Leaving it while items are selected only clears the selection; otherwise the
// page closes with the current list (or the entries as [{key, value}] in order), also when
// nothing changed. ListInputPage and MapInputPage are its two forms.
Item {
    id: page
    property ColorScheme scheme: Theme.scheme
    property string title
    property bool mapMode: false
    // The list (list mode) or the map's entries (map mode) at opening.
    property var items: []
    property var entries: []
    property var titleBuilder: (text, value) => text
    property var subtitleBuilder: (key, value) => value
    readonly property alias model: itemsModel
    // Emitted with the result when the page leaves; pushed pages are popped with it as well.
    signal closed(var result)

    function leave() {
        if (itemsModel.selecting) {
            itemsModel.clearSelection()
            return
        }
        const result = itemsModel.result()
        page.closed(result)
        BaseNavigator.pop(page, result)
    }
    function labelKey() {
        return mapMode ? "key" : "value"
    }
    // Opens the add (row −1) or edit dialog.
    function openEditor(row) {
        const editing = row >= 0
        const ownKey = editing ? itemsModel.keyAt(row) : ""
        const title = (DialogTexts.revision, DialogTexts.tr(editing ? "edit" : "add"))
        const unique = text => itemsModel.uniqueError(text, ownKey, editing)
        const props = mapMode
            ? { title: title,
                keyField: { label: DialogTexts.tr("key"), value: ownKey, validator: unique },
                valueField: { label: DialogTexts.tr("value"), value: editing ? itemsModel.valueAt(row) : "" } }
            : { title: title,
                valueField: { label: DialogTexts.tr("value"), value: ownKey, validator: unique } }
        return BaseNavigator.showDialog(page, addDialog, { props: props }).then(result => {
            if (result === undefined || result === null)
                return
            const text = mapMode ? result[0] : result
            const value = mapMode ? result[1] : ""
            if (editing)
                itemsModel.edit(ownKey, text, value)
            else
                itemsModel.add(text, value)
        })
    }
    function askReset() {
        return BaseNavigator.showDialog(page, messageDialog, { props: { text: DialogTexts.tr("resetPageChangesTip") } }).then(ok => {
            if (ok === true)
                itemsModel.reset()
        })
    }

    Component { id: addDialog; AddDialog { objectName: "addDialogFrame" } }
    Component { id: messageDialog; MessageDialog {} }

    InputItemsModel {
        id: itemsModel
        mapMode: page.mapMode
        Component.onCompleted: {
            if (page.mapMode)
                entries = page.entries
            else
                items = page.items
        }
    }

    // Registered after the navigator's own handler for this page, so a back reaches it first.
    BackHandler {
        id: back
        enabled: false
        onActivated: page.leave()
    }
    Component.onCompleted: Qt.callLater(() => back.enabled = true)

    CommonScaffold {
        id: scaffold
        anchors.fill: parent
        scheme: page.scheme
        title: page.title
        appBar: Component {
            AppBar {
                scheme: page.scheme
                title: page.title
                canGoBack: true
                onBackRequested: page.leave()
                actions: [
                    RoundedBox {
                        objectName: "deleteButton"
                        visible: itemsModel.selecting
                        implicitWidth: deleteIcon.implicitWidth
                        implicitHeight: deleteIcon.implicitHeight
                        radius: width / 2
                        exponent: 2
                        color: page.scheme.secondaryContainer
                        CommonIconButton {
                            id: deleteIcon
                            compact: true
                            iconName: Icons.trash
                            iconColor: page.scheme.onSecondaryContainer
                            onClicked: itemsModel.deleteSelected()
                        }
                    },
                    RoundedBox {
                        objectName: "resetButton"
                        visible: !itemsModel.selecting && itemsModel.changed
                        implicitWidth: resetIcon.implicitWidth
                        implicitHeight: resetIcon.implicitHeight
                        radius: width / 2
                        exponent: 2
                        color: page.scheme.secondaryContainer
                        CommonIconButton {
                            id: resetIcon
                            compact: true
                            iconName: Icons.refresh
                            iconColor: page.scheme.onSecondaryContainer
                            onClicked: page.askReset()
                        }
                    },
                    Item { implicitWidth: 2; visible: itemsModel.selecting || itemsModel.changed },
                    CommonFilledButton {
                        objectName: "selectAllButton"
                        visible: itemsModel.selecting
                        compact: true
                        scheme: page.scheme
                        text: (DialogTexts.revision, DialogTexts.tr("selectAll"))
                        onClicked: itemsModel.selectAll()
                    },
                    FilledTonalButton {
                        objectName: "addButton"
                        visible: !itemsModel.selecting
                        compact: true
                        scheme: page.scheme
                        text: (DialogTexts.revision, DialogTexts.tr("add"))
                        onClicked: page.openEditor(-1)
                    },
                    Item { implicitWidth: 8 }
                ]
            }
        }

        NullStatus {
            objectName: "inputsEmpty"
            anchors.fill: parent
            visible: itemsModel.count === 0
            label: (DialogTexts.revision, DialogTexts.tr("noData"))
            illustration: "data"
        }

        ListView {
            id: list
            objectName: "inputsList"
            anchors.fill: parent
            visible: itemsModel.count > 0
            leftMargin: 16
            rightMargin: 16
            topMargin: 16
            bottomMargin: 80
            model: itemsModel
            property int dragFrom: -1
            property int dragTo: -1
            delegate: Item {
                id: rowItem
                required property int index
                required property string text
                required property string value
                required property bool selected
                required property string position
                objectName: "inputRow" + index
                width: ListView.view.width - 32
                height: row.height
                SelectedDecorationListItem {
                    id: row
                    width: parent.width
                    opacity: list.dragFrom === rowItem.index ? 0 : 1
                    scheme: page.scheme
                    position: rowItem.position
                    title: page.mapMode ? page.titleBuilder(rowItem.text, rowItem.value) : page.titleBuilder(rowItem.text)
                    subtitle: page.mapMode ? page.subtitleBuilder(rowItem.text, rowItem.value) : ""
                    isSelected: rowItem.selected
                    isSelecting: itemsModel.selecting
                    onSelectionToggled: itemsModel.toggle(rowItem.index)
                    onOpened: page.openEditor(rowItem.index)
                }
                // A long press lifts the row; it then follows the pointer and drops where released.
                MouseArea {
                    anchors.fill: row
                    anchors.rightMargin: 56
                    pressAndHoldInterval: 500
                    property real grabY: 0
                    onClicked: itemsModel.selecting ? itemsModel.toggle(rowItem.index) : page.openEditor(rowItem.index)
                    onPressAndHold: mouse => {
                        grabY = mouse.y
                        list.dragFrom = rowItem.index
                        list.dragTo = rowItem.index
                        ghost.title = row.title
                        ghost.subtitle = row.subtitle
                        ghost.isSelected = row.isSelected
                        ghost.width = row.width
                        ghost.y = rowItem.mapToItem(list.contentItem, 0, 0).y
                        ghost.lift.restart()
                    }
                    onPositionChanged: mouse => {
                        if (list.dragFrom < 0)
                            return
                        // Content coordinates: the copy lives in the list's content.
                        const y = rowItem.mapToItem(list.contentItem, 0, mouse.y).y - grabY
                        ghost.y = y
                        const at = list.indexAt(rowItem.x + 20, y + row.height / 2)
                        if (at >= 0)
                            list.dragTo = at
                    }
                    onReleased: list.drop()
                    onCanceled: list.drop()
                }
            }
            function drop() {
                if (dragFrom < 0)
                    return
                const from = dragFrom
                const to = dragTo
                dragFrom = -1
                // Counted before the removal, as a reorderable list reports it.
                if (to !== from)
                    itemsModel.move(from, to > from ? to + 1 : to)
            }
            SelectedDecorationListItem {
                id: ghost
                objectName: "inputsDragCopy"
                x: 16
                visible: list.dragFrom >= 0
                z: 10
                dragged: true
                position: "middle"
                scheme: page.scheme
                property real progress: 0
                // Grows by up to 2 % while lifted (ease-in-out).
                scale: 1 + 0.02 * Motion.at("easeInOut", progress)
                property NumberAnimation lift: NumberAnimation { target: ghost; property: "progress"; from: 0; to: 1; duration: 150 }
            }
        }
    }
}
