import QtQuick
import QtQuick.Controls
import Quorvel.Widgets

// The paged view over the current items. Every page exists at most once, keyed by its
// label, so a page keeps its state when the items around it change. In the wide layouts
// each page is the first page of a navigator of its own, so its sub-pages stay beside
// the side bar. Pages with `keep` live on off screen once built; the others are made
// anew each time they are shown.
Item {
    id: view
    property var items: []
    property int pageLabel: 0
    property bool wrapInNavigator: false
    // Switches slide (300 ms, ease-out) only when set; otherwise they jump.
    property bool animate: false
    // The page shown, as a fractional position while sliding.
    property real position: 0
    readonly property int count: items.length

    objectName: "homePageView"
    clip: true

    function indexOf(label) {
        for (let i = 0; i < items.length; ++i) {
            if (items[i].label === label)
                return i
        }
        return -1
    }
    // Shows the page of `label`; a label not among the items moves nothing.
    function toPage(label, jump) {
        const index = indexOf(label)
        if (index < 0)
            return
        slide.stop()
        if (animate && !jump && index !== position) {
            slide.to = index
            slide.start()
        } else {
            position = index
        }
    }
    // The navigator holding the page of `label`, when it is built inside one.
    function navigatorOf(label) {
        const holder = pages.itemAt(label)
        return holder ? holder.navigator : null
    }

    onPageLabelChanged: toPage(pageLabel, false)
    // A page added or removed: straight to the current page, which may only now be offered.
    onCountChanged: toPage(pageLabel, true)
    Component.onCompleted: position = Math.max(0, indexOf(pageLabel))

    NumberAnimation {
        id: slide
        target: view
        property: "position"
        duration: 300
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [0.25, 0.1, 0.25, 1, 1, 1]
    }

    Repeater {
        id: pages
        model: HomePages.count
        Item {
            id: holder
            required property int index
            readonly property int label: index
            readonly property int slot: view.indexOf(label)
            readonly property var item: slot >= 0 ? view.items[slot] : null
            readonly property bool shown: slot >= 0 && Math.abs(slot - view.position) < 1
            readonly property var navigator: scope.item && scope.item.isCommonNavigator === true ? scope.item : null
            objectName: "pageHolder_" + label
            x: (slot - view.position) * view.width
            width: view.width
            height: view.height
            visible: shown

            KeepScope {
                id: scope
                anchors.fill: parent
                keep: holder.item ? holder.item.keep : true
                visible: holder.shown
                sourceComponent: view.wrapInNavigator ? navigatorPage : plainPage
            }
            Component {
                id: plainPage
                Loader {
                    Component.onCompleted: setSource(HomePages.pageUrl(holder.label), { pageLabel: holder.label })
                }
            }
            Component {
                id: navigatorPage
                CommonNavigator {
                    objectName: "pageNavigator_" + holder.label
                    Component.onCompleted: push(HomePages.pageUrl(holder.label), { pageLabel: holder.label },
                                                StackView.Immediate)
                }
            }
        }
    }
}
