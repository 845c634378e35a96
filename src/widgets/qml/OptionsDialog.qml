import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets

// Picks one of `options`: a tap on a row closes the dialog with its option; a tap on the
// radio of the option already chosen closes it with none (the radios can be toggled off).
// The current option is scrolled into view when the list is long.
CommonDialog {
    id: dialog
    property var options: []
    property var value: undefined
    property var textBuilder: option => String(option)
    contentPadding: ({ left: 8, top: 16, right: 8, bottom: 16 })
    readonly property int currentIndex: {
        for (let i = 0; i < options.length; ++i) {
            if (options[i] === value)
                return i
        }
        return -1
    }
    readonly property alias list: list

    content: ListView {
        id: list
        objectName: "optionsList"
        height: Math.min(contentHeight, dialog.contentBox.height)
        interactive: contentHeight > height
        clip: true
        model: dialog.options
        boundsBehavior: Flickable.StopAtBounds
        delegate: ListItem {
            id: row
            required property var modelData
            required property int index
            objectName: "option" + index
            width: ListView.view.width
            // A row is a stop for Tab (a delegate is none by default); Enter takes it.
            focusPolicy: Qt.StrongFocus
            kind: "radio"
            title: dialog.textBuilder(modelData)
            checked: modelData === dialog.value
            leftPadding: 12
            rightPadding: 16
            horizontalTitleGap: 8
            minVerticalPadding: 12
            onTapped: dialog.closeWith(modelData)
            // The radio itself: toggling the chosen one off closes with none.
            MouseArea {
                objectName: "radio" + row.index
                x: row.leftPadding - 10
                y: (row.height - height) / 2
                width: 40
                height: 40
                onClicked: dialog.closeWith(row.checked ? undefined : row.modelData)
            }
        }
        Component.onCompleted: {
            if (dialog.currentIndex >= 0)
                Qt.callLater(() => list.positionViewAtIndex(dialog.currentIndex, ListView.Contain))
        }
    }
}
