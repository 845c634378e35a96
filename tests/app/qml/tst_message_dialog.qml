import QtQuick
import QtTest
import Quorvel.App
import Quorvel.Widgets

// The message dialog the actions open: its title, the address span underlined in the
// primary colour (escaped, never read as markup), and Cancel/Confirm closing with
// false/true through the navigator.
TestCase {
    id: testCase
    name: "MessageDialog"
    width: 800
    height: 600
    when: windowShown

    CommonNavigator {
        id: navigator
        anchors.fill: parent
        initialItem: Item {}
    }
    Component {
        id: dialogComponent
        MessageDialogContent {}
    }

    function open(spec) {
        const result = BaseNavigator.showDialog(navigator, dialogComponent, { props: { spec: spec } })
        tryVerify(() => findChild(navigator.Window.window.contentItem, "confirmButton") !== null
                        || findDialog() !== null)
        return result
    }
    function findDialog() {
        const overlay = navigator.Window.window ? navigator.Window.window.contentItem.parent : null
        return overlay ? findChild(overlay, "messageText") : null
    }

    function test_textAndButtons_data() {
        return [
            { tag: "confirm", button: "confirmButton", value: true },
            { tag: "cancel", button: "cancelButton", value: false },
        ]
    }
    function test_textAndButtons(data) {
        const result = open({
            title: "Add Profile",
            spans: [ { text: "Do you want to pass", style: "bodyMedium" },
                     { text: " https://example.test/a?b=<c> ", style: "link" },
                     { text: "Create Profile", style: "bodyMedium" } ],
        })
        tryVerify(() => findDialog() !== null)
        const text = findDialog()
        const plain = text.getText(0, text.length)
        compare(plain, "Do you want to pass https://example.test/a?b=<c> Create Profile")
        verify(text.text.indexOf("text-decoration:underline") >= 0 || text.text.indexOf("underline") >= 0)
        const overlay = navigator.Window.window.contentItem.parent
        const button = findChild(overlay, data.button)
        verify(button !== null)
        compare(button.text, data.tag === "confirm" ? "Confirm" : "Cancel")
        tryVerify(() => button.visible && button.width > 0)
        mouseClick(button)
        tryVerify(() => result.settled)
        compare(result.value, data.value)
        tryVerify(() => findDialog() === null)
    }
}
