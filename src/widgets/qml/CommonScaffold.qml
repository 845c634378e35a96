import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets

// The frame of a full screen: app bar (with optional search mode), a thin loading bar
// over its bottom edge, removable keyword chips, the body, and an extended floating
// action button that folds while the body scrolls towards its end.
Rectangle {
    id: root
    property ColorScheme scheme: Theme.scheme
    property string title
    property bool isLoading: false
    property bool autoAddSearch: false
    property Component appBar: null
    property alias actions: bar.actions
    property Item floatingActionButton: null
    property Flickable scrollTarget: null
    default property alias body: bodyHolder.data
    property var keywords: []
    property bool fabExtended: true
    readonly property bool searching: bar.searching
    signal search(string text)
    signal keywordsUpdated(var keywords)

    color: scheme.surface

    function addKeyword(keyword) {
        if (keywords.indexOf(keyword) >= 0)
            return
        keywords = keywords.concat([keyword])
    }
    function removeKeyword(keyword) {
        const i = keywords.indexOf(keyword)
        if (i < 0)
            return
        const copy = keywords.slice()
        copy.splice(i, 1)
        keywords = copy
    }
    function handleExitSearching() {
        if (!bar.searching)
            return
        bar.searchText = ""
        root.search("")
        bar.searching = false
    }
    // A back navigation while searching ends the search and keeps the screen; it arrives
    // through the scope below. handleBack() is the same for callers that route a back by
    // hand; it returns whether it was taken.
    function handleBack() {
        if (!bar.searching)
            return false
        handleExitSearching()
        return true
    }
    onKeywordsChanged: Qt.callLater(() => root.keywordsUpdated(root.keywords))

    CommonPopScope {
        objectName: "searchPopScope"
        active: bar.searching
        popGuard: function() {
            if (!bar.searching)
                return true
            root.handleExitSearching()
            return false
        }
    }
    SystemBackBlock { active: bar.searching }

    Connections {
        target: root.scrollTarget
        property real lastY: 0
        function onContentYChanged() {
            const y = root.scrollTarget.contentY
            if (y > lastY)
                root.fabExtended = false
            else if (y < lastY)
                root.fabExtended = true
            lastY = y
        }
    }
    onFloatingActionButtonChanged: if (floatingActionButton) {
        floatingActionButton.parent = fabHolder
        if (floatingActionButton.extended !== undefined)
            floatingActionButton.extended = Qt.binding(() => root.fabExtended)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            z: 1
            AppBar {
                id: bar
                anchors.fill: parent
                visible: root.appBar === null
                scheme: root.scheme
                title: root.title
                autoAddSearch: root.autoAddSearch
                onSearchRequested: searching = true
                onCloseRequested: {
                    if (searchText.length > 0) {
                        searchText = ""
                        root.search("")
                    } else {
                        searching = false
                    }
                }
                onSearchTextEdited: text => root.search(text)
            }
            Loader {
                anchors.fill: parent
                active: root.appBar !== null
                sourceComponent: root.appBar
            }
            LinearLoading {
                objectName: "scaffoldLoading"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                visible: root.isLoading
                scheme: root.scheme
            }
        }
        Flow {
            objectName: "keywordArea"
            Layout.fillWidth: true
            visible: root.keywords.length > 0
            padding: 16
            spacing: 8
            Repeater {
                model: root.keywords
                CommonChip {
                    required property string modelData
                    scheme: root.scheme
                    type: "delete"
                    label: modelData
                    onDeleted: root.removeKeyword(modelData)
                }
            }
        }
        Item {
            id: bodyHolder
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
        }
    }
    Item {
        id: fabHolder
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        width: childrenRect.width
        height: childrenRect.height
        z: 2
    }

    component LinearLoading: Item {
        property ColorScheme scheme: Theme.scheme
        implicitHeight: 4
        clip: true
        Rectangle { anchors.fill: parent; color: parent.scheme.secondaryContainer }
        Rectangle {
            id: runner
            height: parent.height
            width: parent.width * 0.4
            color: parent.scheme.primary
            NumberAnimation on x {
                running: runner.visible
                loops: Animation.Infinite
                from: -runner.width
                to: runner.parent ? runner.parent.width : 0
                duration: 1500
            }
        }
    }
}
