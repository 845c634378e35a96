import QtQuick
import QtQuick.Controls.Material
import QtTest
import Quorvel.App

TestCase {
    id: testCase
    name: "MainWindow"

    Component {
        id: mainComponent
        Main { visible: false }
    }

    function test_windowIsTheMaterialClientWindow() {
        const window = createTemporaryObject(mainComponent, testCase)
        verify(window !== null)
        compare(window.title, "Quorvel")
        verify(window.minimumWidth > 0 && window.width >= window.minimumWidth)
        verify(window.height >= window.minimumHeight)
        compare(window.Material.accent, Material.color(Material.Indigo))
        const indicator = findChild(window.contentItem, "startupIndicator")
        verify(indicator !== null)
        verify(indicator.running)
    }
}
