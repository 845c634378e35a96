import QtQuick
import QtQuick.Layouts
import QtQuick.Controls
import Quorvel.Widgets

// The 56-px app bar of CommonScaffold: title or search field, and the action row
// (search first when the page asks for it; only close while searching).
Rectangle {
    id: root
    property ColorScheme scheme: Theme.scheme
    property string title
    property bool searching: false
    property bool autoAddSearch: false
    property alias searchText: field.text
    property alias actions: actionRow.data
    property bool canGoBack: false
    signal searchRequested()
    signal closeRequested()
    signal backRequested()
    signal searchTextEdited(string text)

    readonly property color actionColor: scheme.dark ? scheme.onSurface : "#2F8AF7"
    implicitHeight: 56
    color: searching ? (scheme.dark ? "#212121" : "#FFFFFF") : Theme.pageBackground

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: (root.searching || root.canGoBack) ? 4 : 16
        spacing: 0
        CommonIconButton {
            objectName: "appBarBack"
            visible: root.searching || root.canGoBack
            iconName: Icons.arrowBack
            iconColor: root.scheme.onSurface
            onClicked: root.searching ? root.closeRequested() : root.backRequested()
        }
        M3Text {
            Layout.fillWidth: true
            Layout.leftMargin: root.searching || root.canGoBack ? 12 : 0
            visible: !root.searching
            textStyle: "titleLarge"
            text: root.title
            color: root.scheme.onSurface
        }
        TextField {
            id: field
            objectName: "appBarSearchField"
            Layout.fillWidth: true
            visible: root.searching
            placeholderText: qsTr("Search")
            font.pixelSize: Theme.typeScale.titleLarge.size
            color: root.scheme.onSurface
            placeholderTextColor: root.scheme.onSurfaceVariant
            background: Item {}
            onVisibleChanged: if (visible) forceActiveFocus()
            onTextEdited: root.searchTextEdited(text)
        }
        Row {
            spacing: 4
            CommonIconButton {
                objectName: "appBarSearch"
                visible: !root.searching && root.autoAddSearch
                iconName: Icons.search
                iconColor: root.actionColor
                onClicked: root.searchRequested()
                // Space alone presses a button; Enter too, as on the page's other actions.
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
            }
            CommonIconButton {
                objectName: "appBarClose"
                visible: root.searching
                iconName: Icons.close
                iconColor: root.actionColor
                onClicked: root.closeRequested()
            }
            Row {
                id: actionRow
                visible: !root.searching
                spacing: 4
            }
        }
        Item { implicitWidth: 8 }
    }
}
