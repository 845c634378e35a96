import QtQuick
import Quorvel.Widgets

// A closed form (a row) that grows into a page: on open, its rectangle expands over 300 ms
// to fill the navigator while the page fades in (invisible for the first 20 %, fading in
// until 40 %); closing shrinks it back into the row along the flipped curve and sequences.
// `closedComponent` is the row (it may call `container.openContainer()`); `openComponent` is
// the page, which closes with BaseNavigator.pop(item, value). closed(result) follows the
// close (undefined after a back). Meanwhile the row's place in the page below is held by an
// empty box of its size (the hideable) and it is hidden while the page shows.
Item {
    id: container
    property ColorScheme scheme: Theme.scheme
    property Component closedComponent
    property Component openComponent
    // Set on the page when it is made.
    property var openProps: ({})
    property bool tappable: true
    property int transitionDuration: 300
    // The hideable: with a placeholder size an empty box stands in; hidden keeps the place.
    property bool hasPlaceholder: false
    property size placeholderSize: Qt.size(0, 0)
    property bool isVisible: true
    property bool isOpen: false
    signal closed(var result)

    implicitWidth: hasPlaceholder ? placeholderSize.width : closedLoader.implicitWidth
    implicitHeight: hasPlaceholder ? placeholderSize.height : closedLoader.implicitHeight

    function openContainer() {
        const navigator = BaseNavigator.navigatorOf(container)
        if (!navigator || isOpen)
            return null
        isOpen = true
        const result = navigator.pushRoute(pageComponent, { source: container, navigator: navigator }, "container")
        result.then(function(value) {
            container.isOpen = false
            container.closed(value)
        })
        return result
    }
    function toggleHideable(hide) {
        hasPlaceholder = false
        isVisible = !hide
    }

    Loader {
        id: closedLoader
        objectName: "closedForm"
        width: container.width
        height: container.height
        visible: container.isVisible && !container.hasPlaceholder
        sourceComponent: container.closedComponent
        property var container: container
    }
    MouseArea {
        anchors.fill: parent
        enabled: container.tappable && container.isVisible && !container.hasPlaceholder
        onClicked: container.openContainer()
    }

    Component {
        id: pageComponent
        OpenContainerPage {}
    }
}
