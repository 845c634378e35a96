import QtQuick
import QtTest
import Quorvel.Widgets
import Quorvel.Views.Settings
import Quorvel.State as QS
import Quorvel.Enums

Item {
    id: root
    width: 1000
    height: 800

    QS.ProviderWatch { id: clash; provider: "patchClashConfigProvider" }
    QS.ProviderWatch { id: network; provider: "networkSettingProvider" }
    Component { id: listComponent; NetworkListView { anchors.fill: parent } }

    TestCase {
        name: "NetworkListView"
        when: windowShown
        property var view: null

        // Offscreen, a frame is drawn only when something changed, and waitForRendering
        // would run to its time-out; asking for a frame first ends the wait on the next
        // one, with every item polished and laid out.
        function waitForFrame(item) {
            item.Window.window.update()
            waitForRendering(item)
        }

        function init() {
            clash.patch({ mixedPort: 7890, tun: Object.assign({}, clash.value.tun,
                                                              { enable: false, stack: Enums.TunStack.mixed }) })
            network.patch({ systemProxy: false, bypassDomain: ["localhost", "*.lan"] })
            view = createTemporaryObject(listComponent, root)
            waitForFrame(view)
        }
        function cleanup() {
            while (BackDispatcher.count > 0 && BackDispatcher.dispatch()) {}
            tryVerify(() => findChild(root.parent, "option0") === null, 1000)
        }

        function test_rows_always_enabled() {
            for (const n of ["systemProxy", "bypassDomain", "tunEnable", "tunStack"]) {
                const row = findChild(view, n)
                verify(row, n)
                verify(row.visible && row.enabled, n)
            }
            compare(findChild(view, "tunStack").subtitle, "mixed")
        }

        function test_tun_switch_keeps_the_rest() {
            const before = clash.value.tun
            mouseClick(findChild(view, "tunEnable"))
            tryCompare(clash.value.tun, "enable", true)
            compare(clash.value.tun.stack, before.stack)
            compare(clash.value.tun.device, before.device)
            compare(clash.value.tun.autoRoute, before.autoRoute)
            compare(clash.value.mixedPort, 7890)
        }

        function test_stack_option() {
            clash.patch({ tun: Object.assign({}, clash.value.tun, { enable: true }) })
            const row = findChild(view, "tunStack")
            const seen = []
            row.changed.connect(v => seen.push(v))
            mouseClick(row)
            let option = null
            tryVerify(() => { option = findChild(root.parent, "option1"); return option && option.visible })
            // Tap only once the dialog has finished opening, or the tap could land on its barrier.
            let dialog = option
            while (dialog && dialog.shown === undefined)
                dialog = dialog.parent
            tryVerify(() => dialog && dialog.shown)
            mouseClick(option, option.width / 2, option.height / 2)
            tryCompare(seen, "length", 1)
            compare(seen[0], Enums.TunStack.system)
            tryCompare(clash.value.tun, "stack", Enums.TunStack.system)
            verify(clash.value.tun.enable)
            compare(findChild(view, "tunStack").subtitle, "system")
        }

        function test_system_proxy_leaves_bypass_list() {
            mouseClick(findChild(view, "systemProxy"))
            tryCompare(network.value, "systemProxy", true)
            compare(network.value.bypassDomain, ["localhost", "*.lan"])
        }

        function test_bypass_list_result_data() {
            return [
                { tag: "edited", result: ["localhost", "10.*"], stored: ["localhost", "10.*"] },
                { tag: "emptied", result: [], stored: [] },
                { tag: "left without result", result: undefined, stored: ["localhost", "*.lan"] },
            ]
        }
        function test_bypass_list_result(data) {
            const row = findChild(view, "bypassDomain")
            row.changed(data.result)
            tryCompare(network.value, "bypassDomain", data.stored)
        }
    }
}
