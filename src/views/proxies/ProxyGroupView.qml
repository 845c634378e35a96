import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets
import Quorvel.Views.Proxies

// The cards of one group in a grid of `columns` columns, every cell exactly one card
// height plus the 8-px gaps. Only the shown group has a model, so a change in another
// group builds nothing here.
Item {
    id: view
    objectName: "groupView_" + groupName

    required property string groupName
    required property int columns
    required property int cardType
    property var scrollStore: ({})
    property string storageKey: groupName

    readonly property int itemHeight: ProxiesRules.itemHeight(cardType, Theme.measure.bodyMediumHeight,
                                                              Theme.measure.bodySmallHeight,
                                                              Theme.measure.labelSmallHeight)
    readonly property alias proxies: proxiesModel
    readonly property alias grid: grid

    signal choose(string name, bool pinned, bool backToDashboard)
    signal testDelay(string name)

    GroupProxiesModel {
        id: proxiesModel
        groupName: view.groupName
    }

    // The scroll position is kept per group: it is recorded under the key of the
    // group whose rows the grid shows, and put back when the view is handed another
    // group. The group and its key change together, in no set order, so recording
    // pauses until both have arrived.
    property string recordedKey: ""
    property string shownGroup: ""
    function showGroup() {
        recordedKey = ""
        if (shownGroup !== groupName) {
            const switched = shownGroup.length > 0
            shownGroup = groupName
            proxiesModel.groupName = groupName
            if (switched) {
                // The rows of the other group are laid out now, so the position put
                // back below is not undone by the pending change.
                grid.forceLayout()
                grid.currentIndex = proxiesModel.count > 0 ? 0 : -1
            }
        }
        const y = scrollStore[storageKey]
        grid.contentY = y !== undefined ? y : grid.originY - grid.topMargin
        recordedKey = storageKey
    }
    // Untyped, so it runs as script: code compiled ahead of time writes into a
    // copy of the store's object, and the position would be lost.
    function record(y) {
        if (recordedKey.length > 0)
            scrollStore[recordedKey] = y
    }
    onGroupNameChanged: showGroup()
    onStorageKeyChanged: showGroup()

    // Locate: the selected row just below the top padding, when the grid can scroll.
    function scrollToSelected() {
        const offset = ProxiesRules.scrollToSelectedOffset(proxiesModel.selectedIndex, view.columns, view.itemHeight)
        const target = ProxiesRules.gridScrollTarget(offset, Math.max(0, grid.contentHeight - grid.height))
        if (target < 0)
            return
        scrollAnimation.to = target - grid.topMargin
        scrollAnimation.restart()
    }

    // Qt 6.4's GridView never hands its delegates back for reuse (its reuse pool
    // stays empty whatever the delegate), so a grid cell is only a light holder of
    // the model's roles and the cards are kept here: a cell scrolled out gives its
    // card back, the next cell made takes it and only rebinds it, so scrolling and
    // a tab switch make no card while the spare ones last.
    component ProxyCell: Item {
        id: cell
        objectName: "proxyCell_" + name
        required property int index
        required property string name
        required property string proxyType
        required property string desc
        required property var delay
        required property bool selected
        required property bool pinned
        required property string rate
        required property var chips
        property PooledCard card: null
        width: grid.cellWidth
        height: grid.cellHeight
        Component.onCompleted: card = view.takeCard(cell)
        Component.onDestruction: view.giveCard(card)
        // A jump of more than a page hands the cells themselves, card and all, to
        // other rows (without the pooled and reused signals): a cell whose proxy
        // changes is another row's, and its card starts clean.
        onNameChanged: if (card) {
            card.clearState()
            card.restoreState()
        }
    }
    component PooledCard: ProxyCard {
        property ProxyCell cell: null
        // One Tab stop for the whole grid: the arrows move between the cards.
        focusPolicy: Qt.NoFocus
        delayTabStop: false
        keyboardCurrent: cell !== null && grid.activeFocus && cell.index === grid.currentIndex
        width: grid.cellWidth - 8
        height: view.itemHeight
        name: cell ? cell.name : ""
        proxyType: cell ? cell.proxyType : ""
        desc: cell ? cell.desc : ""
        delay: cell ? cell.delay : null
        selected: cell ? cell.selected : false
        pinned: cell ? cell.pinned : false
        rate: cell ? cell.rate : ""
        chips: cell ? cell.chips : []
        groupName: view.groupName
        groupType: proxiesModel.groupType
        cardType: view.cardType
        onChoose: (n, p, back) => view.choose(n, p, back)
        onTestDelay: n => view.testDelay(n)
    }
    Component {
        id: cardComponent
        PooledCard {}
    }
    // The spare cards: out of the window, so none is drawn, hovered or pressed.
    Item {
        id: cardPool
        visible: false
    }
    property var spareCards: []
    function takeCard(cell) {
        const card = spareCards.length > 0 ? spareCards.pop() : cardComponent.createObject(cardPool)
        card.cell = cell
        card.parent = cell
        card.restoreState()
        return card
    }
    function giveCard(card) {
        if (!card || !cardPool)
            return
        card.clearState()
        card.parent = cardPool
        card.cell = null
        spareCards.push(card)
    }

    GridView {
        id: grid
        objectName: "proxyGrid"
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 8
        topMargin: 16
        bottomMargin: 88
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        readonly property real slotWidth: (width - 8) / Math.max(1, view.columns)
        cellWidth: slotWidth
        cellHeight: view.itemHeight + 8
        model: proxiesModel
        reuseItems: true
        activeFocusOnTab: true
        keyNavigationEnabled: true
        // The grid keeps the focus; Enter chooses its current card.
        Keys.onReturnPressed: chooseCurrent()
        Keys.onEnterPressed: chooseCurrent()
        function chooseCurrent() {
            const card = currentItem ? currentItem.card : null
            if (card)
                view.choose(card.name, card.pinned, false)
        }
        // Tab goes from the current card to its delay button, then on past the grid;
        // Shift+Tab goes the same way back: from past the grid to the button (through
        // the back door below), then to the card, then out before the grid.
        Keys.onTabPressed: event => {
            if (event.modifiers & Qt.ShiftModifier)
                backFromButton(event)
            else
                toButton(event)
        }
        Keys.onBacktabPressed: event => backFromButton(event)
        function toButton(event) {
            const button = currentItem ? currentItem.card.delayButton : null
            if (button && button.visible && !button.activeFocus) {
                button.forceActiveFocus(Qt.TabFocusReason)
                return
            }
            // On past everything of the grid, the back door too.
            const after = backDoor.nextItemInFocusChain(true)
            if (after && after !== backDoor && after !== grid)
                after.forceActiveFocus(Qt.TabFocusReason)
            else
                event.accepted = false
        }
        function backFromButton(event) {
            const button = currentItem ? currentItem.card.delayButton : null
            if (button && button.activeFocus) {
                currentItem.forceActiveFocus(Qt.BacktabFocusReason)
                return
            }
            // From the card: the window's chain would stop at the grid itself, whose
            // scope hands the focus straight back to the card.
            const before = grid.nextItemInFocusChain(false)
            if (before && before !== grid)
                before.forceActiveFocus(Qt.BacktabFocusReason)
            else
                event.accepted = false
        }
        // Once the focus has left the grid from a delay button, coming back lands on
        // the card again rather than on the button the grid's scope remembers.
        onActiveFocusChanged: {
            if (!activeFocus && currentItem)
                currentItem.focus = true
        }
        // The grid's one Tab stop inside it, so the window's chain, going backwards, finds
        // it before the grid itself: it hands the focus on to the current card's button,
        // where Shift+Tab from past the grid is expected to land. Tab passes it by (the
        // keys above leave from after it).
        Item {
            id: backDoor
            objectName: "gridBackDoor"
            parent: grid
            activeFocusOnTab: true
            onActiveFocusChanged: {
                if (!activeFocus)
                    return
                const card = grid.currentItem ? grid.currentItem.card : null
                if (card && card.delayButton.visible)
                    card.delayButton.forceActiveFocus(Qt.BacktabFocusReason)
                else if (grid.currentItem)
                    grid.currentItem.forceActiveFocus(Qt.BacktabFocusReason)
            }
        }
        Component.onCompleted: view.showGroup()
        onContentYChanged: view.record(contentY)
        T.ScrollBar.vertical: CommonScrollBar {}
        delegate: ProxyCell {}
        NumberAnimation on contentY { id: scrollAnimation; running: false; duration: 300; easing.type: Easing.InCubic }
    }
}
