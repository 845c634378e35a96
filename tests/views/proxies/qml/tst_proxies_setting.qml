import QtQuick
import QtTest
import Quorvel.Widgets
import Quorvel.State as QS
import Quorvel.Views.Proxies

// The view settings sheet: the chosen card of each section is selected, a choice is
// stored at once, the icon style section shows only for the list layout.
Item {
    id: root
    width: 600
    height: 800

    TestCase {
        id: test
        name: "ProxiesSettingSheet"
        when: windowShown

        Component {
            id: sheetComponent
            ProxiesSettingSheet { width: root.width; height: root.height }
        }
        QS.ProviderWatch { id: style; provider: "proxiesStyleSettingProvider" }

        function init() {
            style.assign({ type: 0, sortType: 0, layout: 1, iconStyle: 1, cardType: 0 })
        }

        function card(sheet, section, label) {
            const loader = findChild(sheet, "card_" + section + "_" + label)
            verify(loader, section + "/" + label)
            return loader.item
        }

        function test_defaultsAreSelected_data() {
            return [
                { tag: "style", section: "style", label: "tab" },
                { tag: "sort", section: "sort", label: "defaultText" },
                { tag: "layout", section: "layout", label: "standard" },
                { tag: "size", section: "size", label: "expand" },
            ]
        }
        function test_defaultsAreSelected(data) {
            const sheet = createTemporaryObject(sheetComponent, root)
            verify(card(sheet, data.section, data.label).isSelected)
        }

        function test_aChoiceIsStoredAndTheIconSectionFollowsTheLayout() {
            const sheet = createTemporaryObject(sheetComponent, root)
            verify(!findChild(sheet, "section_iconStyle").visible)
            mouseClick(card(sheet, "style", "list"))
            compare(style.value.type, 1)
            tryVerify(() => findChild(sheet, "section_iconStyle").visible)
            waitForItemPolished(findChild(sheet, "sections"))
            verify(findChild(sheet, "section_iconStyle").y > findChild(sheet, "section_size").y, "placed last")
            mouseClick(card(sheet, "iconStyle", "onlyIcon"))
            compare(style.value.iconStyle, 2)
            mouseClick(card(sheet, "size", "min"))
            compare(style.value.cardType, 2)
            verify(card(sheet, "size", "min").isSelected)
            verify(!card(sheet, "size", "expand").isSelected)
            mouseClick(card(sheet, "style", "tab"))
            tryVerify(() => !findChild(sheet, "section_iconStyle").visible)
            compare(style.value.iconStyle, 2, "the stored icon style stays")
        }
    }
}
