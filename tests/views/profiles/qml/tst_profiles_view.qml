import QtQuick
import QtTest
import Quorvel.Views.Profiles

Item {
    id: root
    width: 1280
    height: 800

    Component {
        id: pageComponent
        ProfilesView { anchors.fill: parent; pageLabel: 3 }
    }

    TestCase {
        id: tc
        name: "ProfilesView"
        when: windowShown

        property var page: null

        function findByName(item, name) {
            if (!item)
                return null
            if (item.objectName === name)
                return item
            const kids = item.children || []
            for (let i = 0; i < kids.length; ++i) {
                const found = findByName(kids[i], name)
                if (found)
                    return found
            }
            return null
        }
        function card(id) { return findByName(page, "profileCard_" + id) }
        function labelOf(id) { return findByName(card(id), "cardLabel").text }

        function init() {
            probe.clear()
            page = createTemporaryObject(pageComponent, root)
            verify(page)
        }

        function test_empty_page_shows_the_empty_status() {
            tryCompare(findByName(page, "emptyProfiles"), "visible", true)
            compare(findByName(page, "profilesScroller").visible, false)
            verify(findByName(page, "addProfileButton"))
        }

        function test_cards_follow_the_profiles() {
            probe.putProfile(11, "Work", "https://127.0.0.1/sub")
            probe.putProfile(12, "  ", "")
            tryVerify(() => card(11) !== null && card(12) !== null)
            compare(findByName(page, "emptyProfiles").visible, false)
            compare(labelOf(11), "Work")
            compare(labelOf(12), "12") // a blank label shows the id

            probe.putProfile(11, "Office", "https://127.0.0.1/sub")
            tryCompare(findByName(card(11), "cardLabel"), "text", "Office")

            probe.deleteProfile(12)
            tryVerify(() => card(12) === null)
            verify(card(11) !== null)
        }

        function test_tapping_a_card_makes_it_current() {
            probe.putProfile(21, "A", "")
            probe.putProfile(22, "B", "")
            tryVerify(() => card(21) !== null && card(22) !== null)
            tryVerify(() => card(22).x > 0 || card(22).y > 0) // laid out after the first
            mouseClick(card(22))
            tryVerify(() => probe.currentId() === 22)
            tryCompare(card(22), "isSelected", true)
            compare(card(21).isSelected, false)
        }
    }
}
