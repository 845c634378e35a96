import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets
import Quorvel.State as QS
import Quorvel.Views.Proxies
import Quorvel.L10n

// All shown groups in one list: a foldable header per group and, while unfolded, its
// cards in rows. Every item's height is known, so the model places the items and makes
// only those near the viewport; the header of the group being scrolled through stays
// pinned at the top until the next header pushes it out.
Item {
    id: list
    objectName: "proxiesListView"
    property ColorScheme scheme: Theme.scheme
    readonly property alias model: listModel
    readonly property alias flickable: flick
    readonly property int iconStyle: styleWatch.value?.iconStyle ?? 1
    readonly property real slotWidth: (flick.width - 32 - 8 * (listModel.columns - 1)) / listModel.columns

    signal choose(string groupName, int groupType, string name, bool pinned, bool backToDashboard)
    signal testDelay(string groupName, string testUrl, string name)

    QS.ProviderWatch { id: styleWatch; provider: "proxiesStyleSettingProvider" }

    ProxiesListModel {
        id: listModel
        itemHeight: ProxiesRules.itemHeight(styleWatch.value?.cardType ?? 0, Theme.measure.bodyMediumHeight, Theme.measure.bodySmallHeight,
                                            Theme.measure.labelSmallHeight)
        headerHeight: ProxiesRules.listHeaderHeight(Theme.measure.titleMediumHeight, Theme.measure.bodyMediumHeight)
        viewportY: flick.contentY
        viewportHeight: flick.height
    }

    // Folding first brings the header into sight (without animation), then stores the change.
    function fold(name) {
        const target = listModel.foldScrollTarget(name)
        if (target >= 0)
            flick.contentY = target
        listModel.toggle(name)
    }
    // Locate: the selected proxy's row just below the pinned header, in 300 ms.
    function locate(name) {
        scrollAnimation.to = listModel.locateTarget(name)
        scrollAnimation.restart()
    }
    function testGroup(name, testUrl) {
        DelayTests.testGroup(listModel.proxyNames(name), testUrl, name)
    }
    // The groups whose header delay test runs (a second press is ignored).
    property var testingGroups: ({})
    Connections {
        target: DelayTests
        function onGroupTested(groupName) {
            const next = Object.assign({}, list.testingGroups)
            delete next[groupName]
            list.testingGroups = next
        }
    }
    function startTest(name, testUrl) {
        if (list.testingGroups[name])
            return
        const next = Object.assign({}, list.testingGroups)
        next[name] = true
        list.testingGroups = next
        testGroup(name, testUrl)
    }

    NullStatus {
        objectName: "proxiesListEmpty"
        anchors.fill: parent
        visible: listModel.groupCount === 0
        label: L10n.format("nullTip", L10n.tr("proxies"))
        illustration: "proxy"
    }

    Flickable {
        id: flick
        objectName: "proxiesList"
        anchors.fill: parent
        visible: listModel.groupCount > 0
        contentWidth: width
        contentHeight: listModel.contentHeight + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        T.ScrollBar.vertical: CommonScrollBar { thumbVisibility: true; trackVisibility: true }
        NumberAnimation on contentY { id: scrollAnimation; running: false; duration: 300; easing.type: Easing.InCubic }

        Repeater {
            model: listModel
            delegate: Item {
                id: entry
                required property int kind
                required property string groupName
                required property int groupType
                required property string typeName
                required property string icon
                required property string testUrl
                required property bool unfolded
                required property string selectedName
                required property real itemY
                required property real itemHeight
                required property int firstProxy
                x: 16
                y: 16 + itemY
                width: flick.width - 32
                height: itemHeight

                Loader {
                    anchors.fill: parent
                    active: entry.kind === 0
                    sourceComponent: ProxiesListHeader {
                        scheme: list.scheme
                        groupName: entry.groupName
                        typeName: entry.typeName
                        groupIcon: entry.icon
                        selectedName: entry.selectedName
                        unfolded: entry.unfolded
                        iconStyle: list.iconStyle
                        enterAnimation: true
                        testing: list.testingGroups[entry.groupName] === true
                        onFold: name => list.fold(name)
                        onLocate: name => list.locate(name)
                        onTestDelay: name => list.startTest(name, entry.testUrl)
                    }
                }
                Loader {
                    anchors.fill: parent
                    active: entry.kind !== 0
                    sourceComponent: Row {
                        objectName: "cardRow"
                        spacing: 8
                        Repeater {
                            model: ProxyRowModel {
                                source: listModel.groupModel(entry.groupName)
                                first: entry.firstProxy
                                size: listModel.columns
                            }
                            delegate: ProxyCard {
                                width: list.slotWidth
                                height: entry.itemHeight
                                scheme: list.scheme
                                groupName: entry.groupName
                                groupType: entry.groupType
                                cardType: listModel.cardType
                                onChoose: (n, p, back) => list.choose(entry.groupName, entry.groupType, n, p, back)
                                onTestDelay: n => list.testDelay(entry.groupName, entry.testUrl, n)
                            }
                        }
                    }
                }
            }
        }
    }

    // The pinned header: the group scrolled through, pushed up as the next header comes.
    Item {
        id: pinned
        objectName: "pinnedHeader"
        readonly property var pin: { listModel.revision; return listModel.headerState(flick.contentY) }
        readonly property int index: pin.currentIndex >= listModel.groupCount ? 0 : pin.currentIndex
        readonly property var group: { listModel.revision; return index >= 0 ? listModel.groupAt(index) : ({}) }
        visible: flick.visible && index >= 0 && group.groupName !== undefined
        width: flick.width
        height: 16 + listModel.headerHeight + 8
        y: -pin.offset
        clip: true
        Rectangle {
            anchors.fill: parent
            color: list.scheme.surface
        }
        ProxiesListHeader {
            objectName: "pinnedListHeader"
            x: 16
            y: 16
            width: parent.width - 32
            height: listModel.headerHeight
            scheme: list.scheme
            groupName: pinned.group.groupName ?? ""
            typeName: pinned.group.typeName ?? ""
            groupIcon: pinned.group.icon ?? ""
            selectedName: pinned.group.selectedName ?? ""
            unfolded: pinned.group.unfolded === true
            iconStyle: list.iconStyle
            testing: list.testingGroups[groupName] === true
            onFold: name => list.fold(name)
            onLocate: name => list.locate(name)
            onTestDelay: name => list.startTest(name, pinned.group.testUrl ?? "")
        }
    }
}
