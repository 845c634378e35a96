import QtQuick
import Quorvel.Widgets
import Quorvel.L10n
import Quorvel.Views.Monitoring

// One connection record: its description, then age, process and traffic, then its
// chains as chips that become keyword chips, and (on the connections page) the close
// button at the right. Tapping the row elsewhere, or Enter on it, opens its details.
Item {
    id: root
    required property int index
    required property string connectionId
    required property string desc
    required property string process
    required property string traffic
    required property var chains
    required property var start
    // Moved on by each refresh of the page, so the age follows the refreshes.
    property int tick: 0
    readonly property string ageText: (root.tick, L10n.localeName, MonitoringRules.ageText(root.start))
    property bool showClose: true
    property ColorScheme scheme: Theme.scheme

    signal keywordTapped(string keyword)
    signal closeRequested(string connectionId)
    signal detailRequested(string connectionId)

    // In a list only the current row and its controls are Tab stops, and the arrows move
    // the current row: the order the delegates were made in (which a refilter scrambles)
    // never shows in the order Tab takes.
    // A focused item keeps its Tab stop until the focus has left it: Qt refuses to take
    // the stop from the active focus item, which would leave a stale stop behind when
    // the arrows move the current row away.
    readonly property bool keyStop: !ListView.view || ListView.isCurrentItem

    implicitHeight: column.implicitHeight + 24
    activeFocusOnTab: keyStop || activeFocus
    Keys.onReturnPressed: root.detailRequested(root.connectionId)
    Keys.onEnterPressed: root.detailRequested(root.connectionId)

    // A click makes the row the list's current one and gives it the focus, so the
    // keyboard goes on from the row the user pointed at, not from the one before.
    function takeCurrent(target) {
        if (root.ListView.view)
            root.ListView.view.currentIndex = root.index
        const focusItem = target || root
        focusItem.forceActiveFocus(Qt.MouseFocusReason)
    }

    MouseArea {
        objectName: "rowTapArea"
        anchors.fill: parent
        onClicked: {
            root.takeCurrent()
            root.detailRequested(root.connectionId)
        }
    }
    FocusRing {
        scheme: root.scheme
        shapeRadius: 12
        shown: root.activeFocus
    }

    Column {
        id: column
        x: 16
        y: 12
        width: root.width - 32
        spacing: 0

        M3Text {
            objectName: "connectionDesc"
            width: parent.width
            scheme: root.scheme
            textStyle: "bodyLarge"
            text: root.desc
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 6 }
        M3Text {
            objectName: "connectionSubtitle"
            width: parent.width
            scheme: root.scheme
            textStyle: "bodyMedium"
            color: root.scheme.onSurfaceVariant
            elide: Text.ElideRight
            text: [root.ageText, root.process, root.traffic].filter(t => t.length > 0).join(" · ")
        }
        Item { width: 1; height: 8 }
        Item {
            width: parent.width
            height: Math.max(chipList.height, closeButton.visible ? closeButton.height : 0)
            ListView {
                id: chipList
                objectName: "chainStrip"
                anchors.left: parent.left
                anchors.right: closeButton.visible ? closeButton.left : parent.right
                anchors.rightMargin: closeButton.visible ? 8 : 0
                anchors.verticalCenter: parent.verticalCenter
                height: Theme.typeScale.bodySmall.line + 20
                orientation: ListView.Horizontal
                spacing: 6
                clip: true
                model: root.chains
                delegate: CommonChip {
                    id: chainChip
                    required property string modelData
                    objectName: "chainChip"
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    scheme: root.scheme
                    type: "action"
                    focusPolicy: root.keyStop || activeFocus ? Qt.StrongFocus : Qt.ClickFocus
                    label: modelData
                    // On the click, not the press: the list's focus moving to the row
                    // it makes current would cancel the chip's press.
                    onClicked: {
                        root.takeCurrent(chainChip)
                        root.keywordTapped(modelData)
                    }
                }
            }
            CommonIconButton {
                id: closeButton
                objectName: "closeConnection"
                visible: root.showClose
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                scheme: root.scheme
                compact: true
                focusPolicy: root.keyStop || activeFocus ? Qt.StrongFocus : Qt.ClickFocus
                iconName: Icons.cancel
                onClicked: root.closeRequested(root.connectionId)
            }
        }
    }
}
