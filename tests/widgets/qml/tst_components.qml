import QtQuick
import QtTest
import Quorvel.Widgets

Item {
    id: root
    width: 600
    height: 800

    Component {
        id: scaffoldComponent
        CommonScaffold {
            width: 600
            height: 600
            title: "Test"
            autoAddSearch: true
            property var searches: []
            property var lastKeywords: null
            onSearch: text => searches.push(text)
            onKeywordsUpdated: list => lastKeywords = list
        }
    }
    Component {
        id: rowsComponent
        Column {
            width: 400
            property alias switchRow: switchRow
            property alias card: card
            property int cardClicks: 0
            ListItem {
                id: switchRow
                width: 400
                kind: "switch"
                title: "Switch"
                property var values: []
                onSwitched: value => { values.push(value); checked = value }
            }
            CommonCard { id: card; width: 100; height: 60; tappable: false; onClicked: parent.cardClicks++ }
            DecorationListItem { objectName: "only"; width: 400; position: "single"; title: "a" }
            DecorationListItem { objectName: "first"; width: 400; position: "start"; title: "b" }
            DecorationListItem { objectName: "middle"; width: 400; position: "middle"; title: "c" }
            DecorationListItem { objectName: "last"; width: 400; position: "end"; title: "d" }
            DecorationListItem { objectName: "dragged"; width: 400; position: "middle"; dragged: true; title: "e" }
            DecorationListItem { objectName: "cut"; width: 120; position: "single"; title: "A group name far too long for its row" }
        }
    }
    Component {
        id: cardSizesComponent
        Column {
            property alias centred: centred
            property alias filled: filled
            // Both take their implicit size, as a hidden card in a layout does.
            CommonCard {
                id: centred
                Rectangle { objectName: "centredChild"; anchors.centerIn: parent; width: 30; height: 20 }
            }
            CommonCard {
                id: filled
                Item { objectName: "fillingChild"; anchors.fill: parent; implicitWidth: 40; implicitHeight: 10 }
            }
        }
    }
    Component {
        id: gridComponent
        StaggeredGrid {
            width: 200
            crossAxisCount: 2
            Item { implicitHeight: 100 }
            Item { implicitHeight: 50 }
            Item { implicitHeight: 30 }
        }
    }

    TestCase {
        name: "Components"
        when: windowShown

        function findNamed(item, name) {
            if (item.objectName === name)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findNamed(item.children[i], name)
                if (found)
                    return found
            }
            return null
        }

        function test_keywords() {
            const s = createTemporaryObject(scaffoldComponent, root)
            s.addKeyword("a")
            s.addKeyword("b")
            const before = s.keywords
            s.addKeyword("a")
            compare(s.keywords, before, "a duplicate keyword changes nothing")
            s.removeKeyword("a")
            s.removeKeyword("b")
            compare(s.keywords.length, 0)
            tryVerify(() => s.lastKeywords !== null && s.lastKeywords.length === 0)
            verify(!findNamed(s, "keywordArea").visible)
        }

        function test_searchCloseTwice() {
            const s = createTemporaryObject(scaffoldComponent, root)
            const search = findNamed(s, "appBarSearch")
            verify(search.visible)
            mouseClick(search)
            verify(s.searching)
            const field = findNamed(s, "appBarSearchField")
            tryVerify(() => field.activeFocus)
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_B)
            compare(s.searches, ["a", "ab"])
            const close = findNamed(s, "appBarClose")
            mouseClick(close)
            compare(s.searches, ["a", "ab", ""], "first close clears and reports the empty text")
            verify(s.searching)
            mouseClick(close)
            verify(!s.searching, "second close leaves search mode")
            compare(s.searches.length, 3, "without another search call")
        }

        function test_enterOnTheSearchButtonOpensTheSearch_data() {
            return [{ tag: "return", key: Qt.Key_Return }, { tag: "enter", key: Qt.Key_Enter },
                    { tag: "space", key: Qt.Key_Space }]
        }
        function test_enterOnTheSearchButtonOpensTheSearch(data) {
            const s = createTemporaryObject(scaffoldComponent, root)
            findNamed(s, "appBarSearch").forceActiveFocus(Qt.TabFocusReason)
            keyClick(data.key)
            verify(s.searching)
            tryVerify(() => findNamed(s, "appBarSearchField").activeFocus, 2000, "the field takes the keys")
        }

        function test_backWhileSearchingEndsSearch() {
            const s = createTemporaryObject(scaffoldComponent, root)
            verify(!s.handleBack(), "not searching: the screen handles back itself")
            mouseClick(findNamed(s, "appBarSearch"))
            const field = findNamed(s, "appBarSearchField")
            tryVerify(() => field.activeFocus)
            keyClick(Qt.Key_X)
            verify(s.handleBack())
            verify(!s.searching)
            compare(s.searches, ["x", ""])
            verify(!s.handleBack())
        }

        function test_switchRowTogglesAnywhere() {
            const c = createTemporaryObject(rowsComponent, root)
            mouseClick(c.switchRow, 20, c.switchRow.height / 2)
            compare(c.switchRow.values, [true])
            verify(c.switchRow.checked)
            mouseClick(c.switchRow, 20, c.switchRow.height / 2)
            compare(c.switchRow.values, [true, false])
        }

        function test_untappableCard() {
            const c = createTemporaryObject(rowsComponent, root)
            mouseClick(c.card)
            compare(c.cardClicks, 0)
        }

        function test_groupDividersAndCorners() {
            const c = createTemporaryObject(rowsComponent, root)
            const visibleDivider = name => findNamed(findNamed(c, name), "divider").visible
            verify(!visibleDivider("only"))
            verify(visibleDivider("first"))
            verify(visibleDivider("middle"))
            verify(!visibleDivider("last"))
            verify(!visibleDivider("dragged"))
            const only = findNamed(c, "only")
            compare(only.topLeftRadius, 24)
            compare(only.bottomRightRadius, 24)
            const middle = findNamed(c, "middle")
            compare(middle.topLeftRadius, 0)
            verify(!findNamed(c, "dragged").enabled, "the dragged copy cannot be tapped")
        }

        // A card takes the size of what it holds, also when that is centred in it or fills it,
        // and the content then stands inside the card.
        function test_cardTakesTheSizeOfWhatItHolds() {
            failOnWarning(/Binding loop/)
            const c = createTemporaryObject(cardSizesComponent, root)
            compare(c.centred.width, 30)
            compare(c.centred.height, 20)
            const centredChild = findNamed(c.centred, "centredChild")
            compare(centredChild.mapToItem(c.centred, 0, 0), Qt.point(0, 0))
            c.centred.width = 50
            c.centred.height = 40
            compare(centredChild.mapToItem(c.centred, 0, 0), Qt.point(10, 10))
            compare(c.centred.implicitWidth, 30, "the content's size, not the card's")
            compare(c.filled.width, 40)
            compare(c.filled.height, 10)
            c.filled.height = 30
            compare(findNamed(c.filled, "fillingChild").height, 30)
            compare(c.filled.implicitHeight, 10)
        }

        // A title cut by the row's width shows whole in a tooltip on a long press, and only then.
        function test_cutTitleTooltip() {
            const c = createTemporaryObject(rowsComponent, root)
            const cut = findNamed(findNamed(c, "cut"), "decorationTitle")
            tryVerify(() => cut.width > 0 && cut.overflowing, 2000, "the long title is cut")
            verify(cut.y + cut.height <= findNamed(c, "cut").height, "on one line inside the row")
            verify(!findNamed(findNamed(c, "only"), "decorationTitle").overflowing, "a short one is not")
            let tip = null
            for (let i = 0; i < cut.resources.length; ++i) {
                if (cut.resources[i].text === "A group name far too long for its row")
                    tip = cut.resources[i]
            }
            verify(tip !== null, "the tooltip carries the whole title")
            verify(!tip.visible)
            mousePress(cut, 10, cut.height / 2)
            tryVerify(() => tip.visible, 3000, "a long press shows it")
            mouseRelease(cut, 10, cut.height / 2)
            tryVerify(() => !tip.visible, 3000, "the release hides it")
        }

        // The glyph keeps 24 px in the 40-px circle unless the button asks for another size;
        // the compact header form keeps its own.
        function test_iconButtonSize_data() {
            return [
                { tag: "default", props: "", icon: 24, button: 40 },
                { tag: "sized", props: "iconSize: 26", icon: 26, button: 40 },
                { tag: "compact", props: "compact: true", icon: Theme.ap(20), button: Theme.ap(20) + 8 },
            ]
        }
        function test_iconButtonSize(data) {
            const button = createTemporaryQmlObject(
                "import Quorvel.Widgets; CommonIconButton { iconName: Icons.sort; " + data.props + " }", root)
            compare(button.iconSize, data.icon)
            compare(button.implicitWidth, data.button)
            const glyph = button.contentItem.children[0]
            compare(glyph.size, data.icon)
            compare(glyph.width, data.icon)
            compare(glyph.font.pixelSize, data.icon)
        }

        // An icon the font lacks is drawn from its path in the icon's colour: inside the
        // outline the colour, in its hole nothing; a font icon shows its glyph as text.
        function test_drawnIcons_data() {
            return [
                { tag: "emergency", icon: Icons.emergency, ink: [12, 3.5], hole: [12, 7] },
                { tag: "extension", icon: Icons.extension, ink: [4, 14], hole: [10, 14] },
                { tag: "fileCopy", icon: Icons.fileCopy, ink: [5, 12], hole: [13, 12] },
                { tag: "verified", icon: Icons.verified, ink: [12, 4.5], hole: [10, 14.3] },
                { tag: "cardGiftcard", icon: Icons.cardGiftcard, ink: [12, 15], hole: [7, 15] },
                { tag: "groupAdd", icon: Icons.groupAdd, ink: [6, 11], hole: [15, 8] },
                { tag: "headset", icon: Icons.headset, ink: [5.5, 17], hole: [12, 10] },
            ]
        }
        function test_drawnIcons(data) {
            const icon = createTemporaryQmlObject(
                "import QtQuick; import Quorvel.Widgets; Icon { size: 48; color: \"#ff0000\" }", root)
            icon.icon = data.icon
            compare(icon.text, "")
            const picture = findNamed(icon, "drawnIcon")
            compare(picture.visible, true)
            compare(picture.path, data.icon.slice(4))
            tryVerify(() => picture.width === 48)
            const shot = grabImage(icon)
            const at = point => shot.pixel(point[0] * 2, point[1] * 2)
            compare(at(data.ink).r, 1)
            compare(at(data.ink).g, 0)
            verify(at(data.hole).r < 0.5 || at(data.hole).g > 0.5, "the hole is not filled")

            icon.icon = Icons.sort
            compare(icon.text, Icons.sort)
            compare(picture.visible, false)
        }

        function test_staggeredGrid() {
            const g = createTemporaryObject(gridComponent, root)
            tryCompare(g, "implicitHeight", 100)
            compare(g.children[0].x, 0)
            compare(g.children[1].x, 100)
            compare(g.children[2].x, 100)
            compare(g.children[2].y, 50)
        }

        // The client's picture from the resources or a file path; anything else (another
        // scheme, a missing file) is not drawn and the owner shows its stand-in.
        function test_pictureItem_data() {
            return [
                { tag: "resource", source: "qrc:/quorvel/images/icon.png", ready: true },
                { tag: "missing resource", source: "qrc:/quorvel/images/none.png", ready: false },
                { tag: "remote address", source: "https://127.0.0.1/icon.png", ready: false },
                { tag: "empty", source: "", ready: false }
            ]
        }
        function test_pictureItem(data) {
            const picture = createTemporaryQmlObject(
                "import Quorvel.Widgets; PictureItem { width: 42; height: 42 }", root)
            picture.source = data.source
            compare(picture.ready, data.ready)
        }
    }
}
